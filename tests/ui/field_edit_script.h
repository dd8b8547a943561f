// Field editor runs on the scripted backend, with keys written as text:
// ordinary characters stand for themselves, and {Enter}, {Esc}, {Bs}, {Tab},
// {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {Ins}, {Del}, {PgUp}, {F10}
// and {ShiftF10} for the others.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "support/scripted_app.h"
#include "phone/phone_field.h"
#include "ui/screen_toolkit.h"

namespace vel::test {

inline Key NamedKey(const std::string& name) {
  static const std::map<std::string, Key> named = {
      {"Enter", Key::Char(keys::kEnter)}, {"Esc", Key::Char(keys::kEsc)},
      {"Bs", Key::Char(keys::kBackspace)}, {"Tab", Key::Char(keys::kTab)},
      {"Up", Key::Ext(keys::kUp)},         {"Down", Key::Ext(keys::kDown)},
      {"Left", Key::Ext(keys::kLeft)},     {"Right", Key::Ext(keys::kRight)},
      {"Home", Key::Ext(keys::kHome)},     {"End", Key::Ext(keys::kEnd)},
      {"Ins", Key::Ext(keys::kIns)},       {"Del", Key::Ext(keys::kDel)},
      {"PgUp", Key::Ext(keys::kPgUp)},     {"F10", Key::Ext(keys::kF10)},
      {"ShiftF10", Key::Ext(keys::kShiftF10)},
  };
  const auto it = named.find(name);
  if (it == named.end()) ADD_FAILURE() << "no key named " << name;
  return it == named.end() ? Key{} : it->second;
}

inline void TypeKeys(ScriptedIo& io, std::string_view script) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '{') {
      const size_t close = script.find('}', i);
      io.Type(NamedKey(std::string(script.substr(i + 1, close - i - 1))));
      i = close;
    } else {
      io.Type(Key::Char(static_cast<uint8_t>(script[i])));
    }
  }
}

// The colours of the name details form: values in blue on light grey.
inline constexpr int kEditBack = 7, kEditInput = 1;
inline constexpr int kEditRow = 9, kEditColumn = 24;

struct FieldEditRun {
  ScriptedApp app;
  explicit FieldEditRun(int mouseButtons = 3) : app(mouseButtons) {
    app.ui().scheme.back = kEditBack;
    app.ui().scheme.input = kEditInput;
  }
  ScriptedIo& io() { return app.io; }
  Ui& ui() { return app.ui(); }
  std::string Edit(char type, int width, std::string_view value, char phoneFormat = 'Y',
                   int column = kEditColumn) {
    Locate(ui(), kEditRow, column);
    return FieldEdit(ui(), type, width, value, phoneFormat);
  }
  int lastKey() const { return app.app.ui.lastKey; }
  // Characters of the edit row from the area's start, as the screen holds them now.
  std::string AreaText(int width, int column = kEditColumn) const {
    return app.io.screen.RowText(kEditRow).substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
  }
  // The same, as the screen was last presented (before the last key was read).
  std::string PresentedAreaText(int width, int column = kEditColumn) const {
    return app.io.presented.RowText(kEditRow).substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
  }
  int Bells() const {
    int n = 0;
    for (const auto& s : app.io.sounds) n += s.kind == SoundEvent::BellKind;
    return n;
  }
  int Chimes() const {  // a chime is the three tones 1000, 2000 and 3000 Hz
    int n = 0;
    for (const auto& s : app.io.sounds) n += s.kind == SoundEvent::ToneKind && s.hz == 3000;
    return n;
  }
};

}  // namespace vel::test
