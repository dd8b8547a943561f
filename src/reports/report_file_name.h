// The name of a report file: at most 8 typed characters, ".TXT" appended
// when they hold no dot, at most 12 characters in all. The file lands in
// the program's directory, always: a name that could reach elsewhere or
// stand for other files is not usable.
#pragma once
#include <string>
#include <string_view>

namespace vel {

inline constexpr size_t kMaxReportFileName = 12;

// The typed text with ".TXT" appended when it holds no dot.
std::string ReportFileName(std::string_view typed);

// Whether a file of this name can be created in the program's directory:
// not "." or "..", and no path separator, wildcard ("*", "?"), blank,
// control character or other character a DOS file name cannot hold.
bool IsUsableFileName(std::string_view name);

}  // namespace vel
