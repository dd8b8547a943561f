#include "startup/command_line.h"

#include <cstdio>

#include "platform/core/numeric_value.h"
#include "ui/text.h"

namespace vel {

namespace {

bool Contains(std::string_view t, std::string_view option) { return t.find(option) != std::string_view::npos; }

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The swap file must not go to a floppy: a path on drive A: or B:. A path
// that starts at "/" names no drive.
bool OnFloppyDrive(std::string_view swapFilePath) {
  return swapFilePath.size() >= 2 && swapFilePath[1] == ':' && swapFilePath[0] < 'C';
}

// The number text after the first "/FILEID=": up to the next "/", unless that
// "/" comes first.
std::string FileIdText(const std::string& t) {
  static constexpr std::string_view kFileId = "/FILEID=";
  const std::string rest = t.substr(t.find(kFileId) + kFileId.size());
  return rest.substr(0, rest.find('/', 1));
}

}  // namespace

std::string FileNumberText(double value) {
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", RoundHalfEven(value));
  const std::string text(digits);
  if (text.size() > 3) return "%" + text;
  return std::string(3 - text.size(), '0') + text;
}

void ParseCommandLine(App& app, const Environment& env, bool residentLayer) {
  StartupState& st = app.start;
  std::string t = WithoutBlanks(UpperCase(st.commandTail));
  const bool notsrImplied = !env.Value("windir").empty() || OnFloppyDrive(st.swapFilePath) || !residentLayer;
  if (notsrImplied && !Contains(t, "/NOTSR")) {
    if (t.empty() || t.back() != '/') t += '/';
    t += "NOTSR";
  }
  if (t.empty()) return;

  app.ui.forceMono = Contains(t, "/MONO");
  st.noResident = Contains(t, "/NOTSR");
  bool help = Contains(t, "/?");
  app.ui.mouseButtons = Contains(t, "/NOMOUSE") ? -1 : 0;
  if (Contains(t, "/FILEID=")) {
    st.commandTail = FileIdText(t);
    // "?" is the default file here, not the usage screen; any other text that
    // does not read as a number is.
    if (st.commandTail != "?" && NumericValue(st.commandTail) == 0 &&
        (st.commandTail.empty() || st.commandTail[0] != '0'))
      help = true;
  }
  st.commandTail = help ? "?" : FileNumberText(NumericValue(st.commandTail));
}

std::string CommandTailOf(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace vel
