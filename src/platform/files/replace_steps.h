// The steps of an atomic replace of a file, shared by ReplaceFileAtomically
// (all at once) and PendingReplacement (the temporary written and flushed on
// a thread of its own, put in place later). Errors are errno values: 0 or
// the errno of the failure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/files.h"

namespace vel {

// The file a replace of fullName writes (a symbolic link stays a link: the
// file it points to is replaced); a device or a pipe of that name (-o
// /dev/null) is run-time error 75, never renamed over.
std::string ReplacementTargetOf(const std::string& fullName, NameLookup lookup, const ErrorPlace& at);
// Creates the temporary file next to target, with target's owner, group and
// mode; returns its descriptor or -errno. Counts an Open.
int CreateTemporary(const std::string& target, std::string& tempPath);
// Writes all of data at offset, or as much as fault lets through before it
// fails (a write cut short). Counts nothing: the fault was decided already.
int WriteAllAt(int fd, const char* data, size_t size, int64_t offset, const DecidedFault& fault = {});
// Flushes fd to the disk, unless fault fails it first. Counts nothing.
int SyncWith(int fd, const DecidedFault& fault);
// Begins writing fd's changed pages to the disk, not waiting for them (as
// StartWriteback does for a record file).
void StartWritebackOf(int fd) noexcept;
// The temporary, written and flushed (err: the failure of that), renamed
// over target and the directory flushed; on a failure the temporary is
// removed, the old file is untouched and the error raised. Counts the
// Rename and the SyncDir.
void PutTemporaryInPlace(const std::string& temp, const std::string& target, int err, const ErrorPlace& at);

}  // namespace vel
