/*
 * Turns a status line already expanded by tmux, its #[...] marks still inside, into a row of
 * cells. Split walks the text once: TakePlacement follows alignment and list state, ApplyTmuxStyle
 * the pen, and each glyph is filed under a part. DrawStatusLine then joins the list to the side it
 * was aligned with and lays right, centre and left over a filled row in that order, so on overlap
 * left covers centre and centre covers right.
 */
#include "platform/resident/resident_status_line.h"

#include <algorithm>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"
#include "platform/resident/resident_tmux_style.h"

namespace vel::resident {

namespace {

// The first three also index withList in DrawStatusLine, so they must stay 0 to 2.
enum Part { kLeft, kCentre, kRight, kList, kAfterList, kParts };

struct Parts {
  std::vector<Cell> cells[kParts];
  Part listAlign = kLeft;
  uint8_t fill = 0;
  bool haveFill = false;
};

Part AlignOf(std::string_view word) {
  if (word == "align=centre" || word == "align=absolute-centre") return kCentre;
  if (word == "align=right") return kRight;
  return kLeft;
}

// The words of one "#[...]" that place text rather than colour it.
void TakePlacement(std::string_view style, Parts& parts, Part& align, int& list, Pen& pen, Pen& defaults,
                   std::vector<Pen>& pushed) {
  size_t at = 0;
  while (at < style.size()) {
    const size_t end = style.find_first_of(" ,", at);
    const std::string_view word = style.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? style.size() : end + 1;
    if (word.substr(0, 6) == "align=") {
      align = AlignOf(word);
    } else if (word == "list=on" || word == "list=focus") {
      // Only the first list mark fixes the side; a later list=focus must not move it.
      if (list == 0) parts.listAlign = align;
      list = 1;
    } else if (word == "list=left-marker" || word == "list=right-marker") {
      list = 2;  // shown only when the list is cut, which is not drawn here
    } else if (word == "nolist") {
      // Stays 0 when no list has begun, since 3 would claim that one is over.
      list = list != 0 ? 3 : 0;
    } else if (word == "push-default") {
      pushed.push_back(defaults);
      defaults = pen;
    } else if (word == "pop-default") {
      if (!pushed.empty()) {
        defaults = pushed.back();
        pushed.pop_back();
      }
    } else if (word.substr(0, 5) == "fill=") {
      // A copy, so that the fill colour does not leak into the text's pen.
      Pen f = pen;
      f.background = TmuxColour(word.substr(5));
      parts.fill = f.Attribute();
      parts.haveFill = true;
    }
  }
}

Parts Split(std::string_view text, const Pen& base) {
  Parts parts;
  Pen pen = base, defaults = base;
  std::vector<Pen> pushed;
  Part align = kLeft;
  int list = 0;  // 0 none yet, 1 in the list, 2 in a marker, 3 after it
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "#[") == 0) {
      const size_t end = text.find(']', at);
      // A mark that is never closed ends the walk, and the rest of the text is dropped.
      if (end == std::string_view::npos) break;
      const std::string_view style = text.substr(at + 2, end - at - 2);
      // Placement goes before colours: push-default takes the pen as it was before this mark, and
      // ApplyTmuxStyle needs the defaults that result.
      TakePlacement(style, parts, align, list, pen, defaults, pushed);
      ApplyTmuxStyle(pen, style, defaults);
      at = end + 1;
      continue;
    }
    // "##" draws one '#': the first is skipped here and the second read as text.
    if (text.compare(at, 2, "##") == 0) ++at;
    const char32_t cp = utf8::NextOrReplacement(text, at);
    if (IsZeroWidth(cp) || cp < 0x20) continue;
    if (list == 2) continue;
    // Text after the list with the list's own alignment is kept apart, to be joined behind it;
    // otherwise it goes to the side it names.
    const Part part = list == 1 ? kList : list == 3 && align == parts.listAlign ? kAfterList : align;
    const int byte = cp437::FromUnicode(cp);
    parts.cells[part].push_back({byte >= 0 ? static_cast<uint8_t>(byte) : kNoGlyph, pen.Attribute()});
    // A wide character takes two columns but yields one cell, so a blank keeps later text in its
    // column.
    if (IsWide(cp)) parts.cells[part].push_back({' ', pen.Attribute()});
  }
  return parts;
}

void Place(std::vector<Cell>& line, int at, const std::vector<Cell>& cells) {
  for (const Cell& c : cells) {
    // Cells off either end are skipped but still counted: 14 cells right-aligned in width 10 start
    // at -4 and lose their first four.
    if (at >= 0 && at < static_cast<int>(line.size())) line[at] = c;
    ++at;
  }
}

}  // namespace

std::vector<Cell> DrawStatusLine(std::string_view expanded, const Pen& statusStyle, int width) {
  Parts p = Split(expanded, statusStyle);
  std::vector<Cell> line(std::max(width, 0), Cell{' ', p.haveFill ? p.fill : statusStyle.Attribute()});
  // The list and what follows it belong to the part they were aligned with.
  std::vector<Cell> withList[3] = {p.cells[kLeft], p.cells[kCentre], p.cells[kRight]};
  std::vector<Cell>& owner = withList[p.listAlign];
  owner.insert(owner.end(), p.cells[kList].begin(), p.cells[kList].end());
  owner.insert(owner.end(), p.cells[kAfterList].begin(), p.cells[kAfterList].end());
  const int right = static_cast<int>(withList[kRight].size()), centre = static_cast<int>(withList[kCentre].size());
  Place(line, width - right, withList[kRight]);
  // Width 80 and 10 centred cells give column 35.
  Place(line, (width - centre) / 2, withList[kCentre]);
  Place(line, 0, withList[kLeft]);
  return line;
}

}  // namespace vel::resident
