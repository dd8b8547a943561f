// Input the user names on a command line: a path taken exactly as written
// (the lookup without regard to case is for the program's own files), and
// read from start to end, so that a pipe, a FIFO, a device or a process
// substitution (<(...)) reads as well as a regular file does.
//
// Failures of the system raise RunTimeError with the DOS run-time's number
// (SystemErrorNumber), as for the program's own files.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vel {

// The bytes of an input read once from start to end. A regular file is
// mapped, not copied: its pages are the system's cache of it, where a copy
// costs a page fault for every 4 KiB. Should another program cut the file
// short while it is mapped, the bytes gone cannot be read: the program
// then says "PATH: cut short while it was read" on standard error and ends
// with status 1, as a kill would end it.
class InputBytes {
 public:
  InputBytes() = default;
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;
  ~InputBytes();
  std::string_view View() const { return mapped_ != nullptr ? std::string_view(mapped_, mappedBytes_) : read_; }

 private:
  friend bool ReadNamedInputBytes(const std::string& path, size_t limit, InputBytes& out);
  const char* mapped_ = nullptr;
  size_t mappedBytes_ = 0;
  std::string read_;
};

// The bytes of the file path names ("-": standard input) into out, at most
// limit + 1 of them: a result longer than limit says the input is larger
// than the caller takes, and nothing more is read or held. False when there
// is no such file.
bool ReadNamedInputBytes(const std::string& path, size_t limit, InputBytes& out);

}  // namespace vel
