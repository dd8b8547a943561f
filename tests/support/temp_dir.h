// A fresh private directory for one test, removed with everything in it when
// the test ends, and the few file operations the tests do in it.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vel::test {

struct TempDir {
  std::filesystem::path root;
  std::string path;  // root, ending in "/"

  explicit TempDir(const std::string& prefix = "vel") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = tmpl;
    path = tmpl + "/";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Dir() const { return path; }
  std::string Path(const std::string& name) const { return path + name; }
  std::string operator/(const std::string& name) const { return path + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::uintmax_t Size(const std::string& name) const { return std::filesystem::file_size(Path(name)); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }
  // The names of the entries in the directory, "." and ".." left out.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root)) names.push_back(e.path().filename().string());
    return names;
  }
};

}  // namespace vel::test
