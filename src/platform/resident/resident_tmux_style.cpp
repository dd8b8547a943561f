/*
 * Turns tmux colour names and style strings into the adapter colours and modes of a Pen.
 * ApplyTmuxStyle walks the string once and changes the pen word by word, so a later word wins over
 * an earlier one. The values of fg= and bg= go through TmuxColour, which tries the plain and
 * bright names, then numbered colours, then "#" and six hex digits.
 */
#include "platform/resident/resident_tmux_style.h"

#include <charconv>
#include <string>

namespace vel::resident {

namespace {

constexpr std::string_view kNames[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

int Hex(std::string_view two) {
  int v = -1;
  // Both characters must be consumed, so "fg" gives -1 and not 15.
  const auto r = std::from_chars(two.data(), two.data() + two.size(), v, 16);
  return r.ec == std::errc() && r.ptr == two.data() + two.size() ? v : -1;
}

}  // namespace

int TmuxColour(std::string_view name) {
  for (int i = 0; i < 8; ++i) {
    if (name == kNames[i]) return AdapterColourOf256(i);
    // The bright names are the second eight of the palette: "brightred" matches at i = 1 and
    // becomes colour 9.
    if (name.size() > 6 && name.substr(0, 6) == "bright" && name.substr(6) == kNames[i])
      return AdapterColourOf256(i + 8);
  }
  for (std::string_view prefix : {"colour", "color"}) {
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view digits = name.substr(prefix.size());
    int n = -1;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (r.ec == std::errc() && r.ptr == digits.data() + digits.size()) return AdapterColourOf256(n);
  }
  if (name.size() == 7 && name[0] == '#') {
    // "#ff8700" splits into 255, 135 and 0.
    const int red = Hex(name.substr(1, 2)), green = Hex(name.substr(3, 2)), blue = Hex(name.substr(5, 2));
    if (red >= 0 && green >= 0 && blue >= 0) return AdapterColourOfRgb(red, green, blue);
  }
  return -1;
}

void ApplyTmuxStyle(Pen& pen, std::string_view style, const Pen& defaults) {
  size_t at = 0;
  while (at < style.size()) {
    const size_t end = style.find_first_of(" ,", at);
    const std::string_view word = style.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // Steps over one separator; two in a row, as in "bold, fg=red", give an empty word that
    // matches no branch.
    at = end == std::string_view::npos ? style.size() : end + 1;
    if (word == "default") {
      pen = defaults;
    } else if (word == "none" || word == "noattr") {
      // Clears the modes only: the colours stay, unlike with "default".
      pen.bold = pen.blink = pen.reverse = false;
    } else if (word.substr(0, 3) == "fg=") {
      const std::string_view c = word.substr(3);
      // "default" is caught here because TmuxColour would answer -1 for it and the caller's own
      // colour would be lost.
      pen.foreground = c == "default" ? defaults.foreground : TmuxColour(c);
    } else if (word.substr(0, 3) == "bg=") {
      const std::string_view c = word.substr(3);
      pen.background = c == "default" ? defaults.background : TmuxColour(c);
    } else if (word == "bold" || word == "bright") {
      pen.bold = true;
    } else if (word == "nobold" || word == "nobright") {
      pen.bold = false;
    } else if (word == "blink") {
      pen.blink = true;
    } else if (word == "noblink") {
      pen.blink = false;
    } else if (word == "reverse") {
      pen.reverse = true;
    } else if (word == "noreverse") {
      pen.reverse = false;
    }
  }
}

}  // namespace vel::resident
