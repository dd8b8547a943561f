// Run-time errors: the program's one error currency. Every failure that no
// screen handles itself travels as a RunTimeError to the module error handler,
// which shows its number and the place it was raised.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vel {

// Error numbers the program raises itself; failures of the system are mapped
// to the numbers of the DOS run-time (see SystemErrorNumber in files.h).
enum ErrorNumber : int {
  kErrIllegalArgument = 5,
  kErrOutOfMemory = 7,  // std::bad_alloc
  kErrSubscriptOutOfRange = 9,
  kErrDeviceTimeout = 24,
  kErrOutOfPaper = 27,
  kErrBadFileFormat = 54,
  kErrDeviceIo = 57,
  kErrDiskFull = 61,
  kErrBadFileName = 64,
  kErrPermissionDenied = 70,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrInternal = 51,  // a C++ exception of the language or library
};

struct RunTimeError : std::runtime_error {
  int number;
  long address;  // names the place: the statement that raised it
  RunTimeError(int n, long addr, const std::string& what)
      : std::runtime_error(what), number(n), address(addr) {}
};

// The statement where an ErrorPlace is made: as a default argument, the
// caller's (gcc and clang fill __builtin_FILE and __builtin_LINE in at the
// call; std::source_location is not there in every library the program is
// built with).
struct ErrorPlace {
  constexpr ErrorPlace(const char* f = __builtin_FILE(), unsigned l = __builtin_LINE()) : file(f), line(l) {}
  const char* file;
  unsigned line;
};

// The error address of a statement: its source file (the path from the
// source folder on, so that where the checkout lies changes nothing) and its
// line, as file code x 10000 + line. The same source gives the same address
// in every build; two statements never share one unless two file names
// collide in the code (one in 200000).
long ErrorAddressOf(const ErrorPlace& at);
// The same for a file path as the compiler names it and a line.
long ErrorAddressAt(std::string_view file, long line);

// The address is the calling statement's (the default argument is filled in
// at the caller). Helpers that raise for their callers, such as the file
// routines, take the place as an argument of their own the same way.
[[noreturn]] inline void RaiseError(int number, const std::string& what = {}, const ErrorPlace& at = {}) {
  throw RunTimeError(number, ErrorAddressOf(at), what.empty() ? "run-time error " + std::to_string(number) : what);
}

// The terminal went away (hang-up, end of input): the activation ends as Esc
// would and the program ends as its normal end does.
struct TerminalGone {};

// The program ends with this exit status. Thrown by the end of the program
// and by the error handler; the program entry catches it and returns.
struct ProgramEnd {
  int status;
};

}  // namespace vel
