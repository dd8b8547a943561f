// Files of the program. Every name is looked up without regard to case
// (files copied from a DOS disk often arrive as "vellamor.dat") and created
// exactly as the program names it, with mode 0600 (they hold personal data).
// A file "exists" when a regular file of that name does.
//
// Every failure of the system becomes a RunTimeError with the number of the
// DOS run-time (SystemErrorNumber): the layer keeps no rules of its own. Its
// address is the calling statement's (the last argument, filled in at the
// call), so a failure to open the catalogue and one to open the
// configuration show different places.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/run_time_error.h"

namespace vel {

// The path of the regular file in dir (which ends in "/") whose name matches
// name without regard to case, preferring the exact spelling; empty when
// there is none.
std::string FindFile(const std::string& dir, const std::string& name);
bool FileExists(const std::string& dir, const std::string& name);
// The existing file that fullName names without regard to case in its last
// component, or fullName itself when there is none.
std::string ResolveFile(const std::string& fullName);

// Run-time error numbers of system failures: disk full 61, permission denied
// or read-only 70, path not found 76, device I/O error 57, any other 75.
int SystemErrorNumber(int errnoValue);
[[noreturn]] void RaiseSystemError(int errnoValue, const std::string& what, const ErrorPlace& at = {});

// Opens path with flags (O_RDONLY, O_RDWR | O_CREAT, ...; new files get mode
// 0600) without ever waiting: a FIFO, a device or a directory of that name is
// run-time error 75 at once, as is anything but a regular file. Returns the
// descriptor; -1 when the file is missing and missingIsNoFile is set, else a
// missing file raises 76 like any other failure of the system.
int OpenRegular(const std::string& path, int flags, bool missingIsNoFile = false,
                const ErrorPlace& at = {});

// A random-access file of fixed-length records numbered from 1: record n lies
// at (n - 1) x recordLength. Opened read-write, shared. It owns its
// descriptor: closed when it goes, moved but never copied.
struct RecordFile {
  int fd = -1;
  int recordLength = 0;
  std::string path;        // the file actually opened
  bool endOfFile = false;  // the last read reached past the end
  bool locked = false;     // this copy holds the exclusive lock
  bool IsOpen() const { return fd >= 0; }

  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();
};

// Opens the file, creating it empty when missing. Closes f first if open.
void OpenRecordFile(RecordFile& f, const std::string& fullName, int recordLength, const ErrorPlace& at = {});
void CloseRecordFile(RecordFile& f);
// Reads record n (n >= 1) into buf. Bytes past the end of the file arrive as
// 0x00; then endOfFile is set and the result is false.
bool ReadRecordAt(RecordFile& f, int n, char* buf, const ErrorPlace& at = {});
void WriteRecordAt(RecordFile& f, int n, const char* buf, const ErrorPlace& at = {});
// Flushes what was written to the disk itself: records that a key file is
// about to name must be there before it is.
void FlushRecordFile(RecordFile& f, const ErrorPlace& at = {});
// Begins writing the file's changed pages to the disk, not waiting for them
// and not making them safe: a flush after waits for less, and the file
// system commits the new blocks of files begun so together, in one go,
// rather than one commit a file. Failures are the flush's to tell.
void StartWriteback(RecordFile& f) noexcept;
int64_t FileLength(const RecordFile& f, const ErrorPlace& at = {});
// Cuts the file to length bytes (a record written past the old end taken back).
void TruncateFile(RecordFile& f, int64_t length, const ErrorPlace& at = {});

// The exclusive advisory lock (flock) on the open file: waits while another
// process holds it. Where the file system has no such locks the program goes
// on unlocked, as the DOS program always did. A file that the holder before
// removed (or replaced) while this copy waited is left for the one its name
// gives now, opened again (created when there is none) and locked: every
// copy then works on the file the name leads to.
void LockExclusive(RecordFile& f, const ErrorPlace& at = {});
// The same without waiting: false when another process holds the lock.
bool TryLockExclusive(RecordFile& f, const ErrorPlace& at = {});
void Unlock(RecordFile& f);

// At most maxBytes from the start of the file fullName (found without regard
// to case) into out; false when there is no such file.
bool ReadFileHead(const std::string& fullName, size_t maxBytes, std::string& out, const ErrorPlace& at = {});
// Replaces the file fullName (found without regard to case) with content so
// that a crash, a kill or a full disk leaves the old file or the new one,
// never a torn one: a temporary file in the same directory gets the whole
// content in one write, is flushed to disk and renamed over the old file;
// then the directory is flushed. A new file gets mode 0600; a replaced one
// keeps its owner, group and mode, and where this user cannot give it those
// (another user's file, a group this user is not in) the replace is refused
// with 70 and nothing changes. A path the user named (ExactName) is taken as
// written: the lookup without regard to case is for the program's own files
// only.
enum class NameLookup { AnyCase, ExactName };
void ReplaceFileAtomically(const std::string& fullName, std::string_view content,
                           NameLookup lookup = NameLookup::AnyCase, const ErrorPlace& at = {});
// Removes the temporary files that a replace of fullName killed part-way
// left beside it (".NAME.XXXXXX", also those of NAME.damaged copies). Only
// for a caller that holds the lock under which such replaces run.
void RemoveLeftoverTemporaries(const std::string& fullName);
// The names NAME (in dir) that have such temporary files beside them.
std::vector<std::string> NamesWithLeftoverTemporaries(const std::string& dir);

}  // namespace vel
