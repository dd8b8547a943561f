// A vdir: a folder of one vCard file a contact, the layout khard and
// vdirsyncer use. Files are named by the card's UID when it is safe as a
// file name; a UID from elsewhere that is not (a "/", a leading ".", control
// characters, too long) gives a name made from its hash, so no card can name
// a path outside the folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vel::convert {

struct VdirFile {
  std::string name;   // in the folder
  std::string bytes;
};

// "UID.vcf", or "vellamor-HASH.vcf" for a UID not safe as a file name.
std::string CardFileName(std::string_view uid);

// The folder with "/" at its end.
std::string FolderPath(const std::string& dir);

// Every regular file whose name ends in ".vcf" (any case), sorted by name;
// files beginning with "." (tools' own) are left out. A missing folder is
// run-time error 76.
std::vector<VdirFile> ReadVdir(const std::string& dir);

// Writes the card as dir/name atomically (a new file with mode 0600) unless
// the file holds exactly those bytes already; true when it wrote.
bool WriteCardFile(const std::string& dir, const std::string& name, std::string_view bytes);

}  // namespace vel::convert
