// The backends' common way with rows for the normal screen: their
// characters alone. The terminal backend adds the colours where it can.
#include "platform/core/io.h"

namespace vel {

std::string PlainNormalText(const std::vector<NormalRow>& rows) {
  std::string text;
  for (const NormalRow& r : rows) {
    const size_t last = r.chars.find_last_not_of(' ');
    text += r.chars.substr(0, last == std::string::npos ? 0 : last + 1) + "\n";
  }
  return text;
}

void Io::WriteNormalRows(const std::vector<NormalRow>& rows) { WriteNormal(PlainNormalText(rows)); }

}  // namespace vel
