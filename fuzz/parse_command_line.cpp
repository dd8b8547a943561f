// Arbitrary command tails, environments and program directories into
// ParseCommandLine: it must not crash, and CommandTail must come out in one
// of the forms the main loop reads: "?", three places that read back as the
// rounded value (digits, or a minus sign and digits padded with "0"), "%"
// and the digits of a value too wide for three places, or untouched when
// there was nothing to parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/numeric_value.h"
#include "startup/command_line.h"

namespace {

bool IsDigits(const std::string& s, size_t from) {
  if (from >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "007", "0-5", "-99": three places, blanks turned into "0".
bool IsThreePlaces(const std::string& s) {
  if (s.size() != 3) return false;
  size_t i = 0;
  while (i < 2 && s[i] == '0') ++i;
  if (s[i] == '-') ++i;
  return IsDigits(s, i);
}

bool IsWide(const std::string& s) {
  return s.size() > 4 && s[0] == '%' && IsDigits(s, s[1] == '-' ? 2 : 1);
}

// Splits the input at 0 bytes: the tail, windir, the swap file path.
std::string Take(const uint8_t*& data, size_t& size) {
  std::string part;
  while (size > 0 && *data != 0) {
    part += static_cast<char>(*data++);
    --size;
  }
  if (size > 0) {
    ++data;
    --size;
  }
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = *data++;
  --size;
  vel::App app;
  vel::Environment env;
  app.start.commandTail = Take(data, size);
  const std::string windir = Take(data, size);
  if (flags & 1) env.variables["windir"] = windir;
  app.start.swapFilePath = Take(data, size) + "Vellamor.$$$";
  const bool residentLayer = (flags & 2) != 0;
  const std::string tail = app.start.commandTail;

  vel::ParseCommandLine(app, env, residentLayer);

  const std::string& out = app.start.commandTail;
  if (out == "?") return 0;
  const double value = vel::NumericValue(out);
  if (IsThreePlaces(out)) {
    // a numbered file only for "001" to "999"
    if (value > 0 && !(IsDigits(out, 0) && value <= 999)) std::abort();
    return 0;
  }
  if (IsWide(out)) {
    if (value != 0) std::abort();  // "%" reads as no number: the default file
    return 0;
  }
  // Otherwise nothing was parsed: a tail of blanks, with /NOTSR not implied.
  if (out != tail || tail.find_first_not_of(' ') != std::string::npos) std::abort();
  if (!residentLayer || ((flags & 1) && !windir.empty())) std::abort();
  return 0;
}
