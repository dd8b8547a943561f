// State of the screen and input toolkit: the display, the colour scheme that
// each screen sets when it opens, the mouse in use and the sound switch.
#pragma once
#include <cstdint>

#include "platform/core/io.h"

namespace vel {

inline constexpr int32_t kMonoSegment = 0xB000;    // monochrome adapter (video mode 7)
inline constexpr int32_t kColourSegment = 0xB800;  // every other adapter

// The six scheme colours every screen sets when it opens.
struct Scheme {
  int16_t back = 0;    // SchemeBack: window interiors and all text in them
  int16_t text = 7;    // SchemeText: ordinary text
  int16_t frame = 7;   // SchemeFrame: frames and titles
  int16_t accent = 7;  // SchemeAccent: headings, scroll arrows, key hints
  int16_t hot = 15;    // SchemeHot: highlighted items, values shown or edited
  int16_t input = 7;   // SchemeInput: input areas of the field editor
};

struct Ui {
  Io* io = nullptr;
  Scheme scheme;
  int16_t foreground = 7, background = 0;  // the current colours (COLOR f, b)
  bool noCloseMark = false;                // NoCloseMark: one-shot, reset by DrawWindow
  int16_t mouseButtons = 0;                // MouseButtons: 0 no mouse, else 1 to 3
  int32_t videoSegment = kColourSegment;   // VideoSegment
  bool forceMono = false;                  // ForceMono
  // The configuration's SoundsOn byte; null until the configuration is read,
  // which lets every sound play (the usage screen, the resident message).
  const char* soundSwitch = nullptr;
  // The legend line of the calling screen, for the field editor's mouse zones.
  int16_t legendRow = 0, legendLeft = 0;
  // LastKey: the key that ended the last FieldEdit (13, 68, 72, 80, 27 or 93).
  int16_t lastKey = 0;

  TextScreen& screen() { return io->screen; }
};

}  // namespace vel
