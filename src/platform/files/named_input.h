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

namespace vel {

// The bytes of the file path names into out, at most limit + 1 of them: a
// result longer than limit says the input is larger than the caller takes,
// and nothing more is read or held. False when there is no such file.
bool ReadNamedInput(const std::string& path, size_t limit, std::string& out);
// The same for standard input.
void ReadStandardInput(size_t limit, std::string& out);

}  // namespace vel
