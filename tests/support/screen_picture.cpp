/*
 * Turns a screen into a plain text picture and holds it against a stored file. ScreenPicture
 * writes the glyph rows itself and calls Layer twice for the two halves of the attribute byte.
 * MatchesGolden compares the whole texts byte for byte, and splits them into lines just to report
 * a mismatch.
 */
#include "support/screen_picture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel::test {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// digit must return 0 to 15, as its result indexes kHex unchecked. Both callers keep to that:
// attribute 0x74 gives 4 for the foreground and 7 for the background.
std::string Layer(const TextScreen& s, const char* title, int (*digit)(uint8_t)) {
  std::string out = std::string(title) + "\n";
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d |", r);
    out += label;
    for (int c = 1; c <= TextScreen::kCols; ++c) out += kHex[digit(s.AttrAt(r, c))];
    out += "|\n";
  }
  return out;
}

// The newline that ends the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string GoldenPath(const std::string& name) {
  return std::string(VEL_SOURCE_DIR) + "/tests/screens/golden/" + name + ".txt";
}

}  // namespace

std::string ScreenPicture(const TextScreen& s) {
  std::string out = "glyphs\n";
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d |", r);
    out += label;
    for (int c = 1; c <= TextScreen::kCols; ++c) utf8::Append(out, cp437::ToUnicode(s.CharAt(r, c)));
    out += "|\n";
  }
  out += Layer(s, "foreground", [](uint8_t a) { return a & 0x0f; });
  out += Layer(s, "background (8 and above: blinking)", [](uint8_t a) { return a >> 4; });
  out += "cursor row " + std::to_string(s.cursorRow) + " column " + std::to_string(s.cursorColumn) +
         (s.cursorVisible ? (s.cursorBlock ? " block" : " underline") : " hidden") + "\n";
  return out;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& picture) {
  const std::string path = GoldenPath(name);
  const char* update = std::getenv("VEL_UPDATE_GOLDEN");
  // Just the exact value 1 writes; any other value compares as usual.
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << picture;
    return ::testing::AssertionSuccess() << "written: " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden screen " << path << " (VEL_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream golden;
  golden << in.rdbuf();
  if (golden.str() == picture) return ::testing::AssertionSuccess();

  // The rows that differ, each with its layer and row label, the golden
  // line first.
  const auto want = Lines(golden.str()), got = Lines(picture);
  auto result = ::testing::AssertionFailure();
  result << "the screen differs from " << path << " (- golden, + now):\n";
  std::string layer;
  // Runs to the longer of the two, so that surplus rows show against an empty line.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "", g = i < got.size() ? got[i] : "";
    // Row labels run from 01 to 25, so a golden line that starts with another character is a
    // heading: "glyphs" sets the layer, "07 |" leaves it.
    if (!w.empty() && w[0] != '0' && w[0] != '1' && w[0] != '2') layer = w;
    if (w == g) continue;
    result << "  in " << layer << ":\n  - " << w << "\n  + " << g << "\n";
  }
  return result;
}

}  // namespace vel::test
