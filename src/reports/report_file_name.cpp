#include "reports/report_file_name.h"

namespace vel {

namespace {
// Characters no DOS file name holds, "/" and "\" among them.
constexpr std::string_view kBadCharacters = "\"*+,/:;<=>?[\\]| ";
}  // namespace

std::string ReportFileName(std::string_view typed) {
  std::string name(typed);
  if (name.find('.') == std::string::npos) name += ".TXT";
  return name;
}

bool IsUsableFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 32 || c >= 127 || kBadCharacters.find(static_cast<char>(c)) != std::string_view::npos) return false;
  return true;
}

}  // namespace vel
