// The files of a directory as a whole: listing, removing one, making the
// directory. For a folder of one card a file (a vdir), which other programs
// (a sync tool, an address book, an editor) change meanwhile.
#pragma once
#include <string>
#include <vector>

namespace vel {

// The names of the regular files in dir, sorted; a name beginning with "."
// is left out (a tool's own files and temporary ones). A missing directory
// is run-time error 76.
std::vector<std::string> RegularFilesIn(const std::string& dir);
// Removes the file; one that is already gone is no failure.
void RemoveFile(const std::string& path);
// Creates dir (mode 0700) when it is missing; a file of that name is 75.
void MakeDirectory(const std::string& dir);
// The absolute form of an existing directory, symbolic links resolved,
// ending in "/".
std::string AbsoluteDirectory(const std::string& dir);

}  // namespace vel
