// The working state of one call of the list screen and the pieces the call
// is made of: its look, its drawing and its input.
#pragma once
#include "browse/browse_context.h"
#include "platform/core/key.h"

namespace vel {

// Window row r (1 to 14) shows key entry offset + r; the highlighted entry is
// offset + row. The offset is at least 1, so the first row shows entry 2 at best.
struct ListCall {
  int offset = 1;
  int row = 1;
  int limit = 22;      // limit index, computed once per call
  bool mouse = false;  // a mouse is in use
  bool strip = false;  // the speed search strip is shown
  bool usFormat = true;
  bool rangeSet = false;  // the pointer is confined (first drawing done)

  int Highlighted() const { return offset + row; }
};

// A key as the list reads it: typed, or made from a press. A single click in
// the list only moves the highlight (selectOnly).
struct ListKey {
  Key key;
  bool selectOnly = false;
};

// The five scheme colours of the list for the current look (SchemeInput is
// left as it is).
void SetListColours(Ui& ui);
// The frame, headings, scroll arrows, key line and, when shown, the strip.
void DrawListFrame(Ui& ui, bool strip);
// The fourteen rows, then the pointer range (first drawing only), the offset
// remembered, the cursor hidden and the keyboard flushed.
void DrawListRows(const BrowseContext& ctx, ListCall& call);
// Waits for the next key, typed or made from the mouse.
ListKey WaitForListKey(Ui& ui, ListCall& call);

}  // namespace vel
