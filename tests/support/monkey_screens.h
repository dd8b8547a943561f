// Which screen the program shows, told from the window titles and texts on
// it (the innermost window first, since an outer one may still show around
// it), and the keys a person would most likely press there.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/text_screen.h"

namespace vel::test {

enum class MonkeyScreen {
  Error, PrinterNotReady, FileName, Printing, SelectNames, ReportRange, RangeMenu, ReportType,
  OutputSelection, FileDescription, Catalogue, DataDefaults, Settings, OptionsMenu, ConfirmDelete,
  Capacity, Form, List, Other, kCount
};

inline constexpr std::array<std::string_view, static_cast<size_t>(MonkeyScreen::kCount)> kMonkeyScreenNames = {
    "error window", "printer not ready", "output file name", "printing", "select names", "report range",
    "range menu", "report type", "output selection", "file description", "catalogue", "data defaults",
    "settings", "options menu", "confirm deletion", "capacity message", "name details form", "list",
    "other"};

struct ScreenMark {
  MonkeyScreen screen;
  std::string_view text;
};

// Innermost first: a report's dialogs stand over the menu that opened them.
inline constexpr ScreenMark kScreenMarks[] = {
    {MonkeyScreen::Error, "VELLAMOR !ERROR!"},
    {MonkeyScreen::PrinterNotReady, "is not ready"},
    {MonkeyScreen::FileName, " Output File Name "},
    {MonkeyScreen::Printing, " Printing "},
    {MonkeyScreen::SelectNames, "Select Names"},
    {MonkeyScreen::ReportRange, "Report Range"},
    {MonkeyScreen::OutputSelection, "] LPT1 (Main Printer)"},
    {MonkeyScreen::RangeMenu, "Range"},
    {MonkeyScreen::ReportType, " Report Type "},
    {MonkeyScreen::FileDescription, " File Description "},
    {MonkeyScreen::Catalogue, "File Selection"},
    {MonkeyScreen::DataDefaults, "SET DEFAULTS"},
    {MonkeyScreen::Settings, "About Vellamor"},
    {MonkeyScreen::OptionsMenu, "[Options Menu]"},
    {MonkeyScreen::ConfirmDelete, "OK TO DELETE?"},
    {MonkeyScreen::Capacity, "MAXIMUM NUMBER OF NAMES REACHED."},
    {MonkeyScreen::Form, " [Name Details] "},
    {MonkeyScreen::List, "[Contact's Name]"},
};

inline MonkeyScreen IdentifyScreen(const TextScreen& s) {
  std::string all;
  for (int row = 1; row <= TextScreen::kRows; ++row) all += s.RowText(row) + '\n';
  for (const ScreenMark& m : kScreenMarks)
    if (all.find(m.text) != std::string::npos) return m.screen;
  return MonkeyScreen::Other;
}

// What the monkey may do: a key of a kind, or a mouse press.
enum class Move {
  Esc, Enter, Tab, Backspace, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, F10, ShiftF10,
  Letter, Digit, Space, Yes, No, AnyByte, Click, DoubleClick, RightClick, kCount
};

using MoveWeights = std::array<int, static_cast<size_t>(Move::kCount)>;

// Weights in the order of Move. Esc on the list ends the program, so it is rare.
inline MoveWeights WeightsFor(MonkeyScreen s) {
  //                 Esc Ent Tab Bs  Up  Dn  Lf  Rt  PU  PD  Hm  En  Ins Del F10 SF  Let Dig Spc Y   N   Any Clk Dbl Rcl
  switch (s) {
    case MonkeyScreen::List:
      return {0, 12, 2, 1, 6, 8, 1, 1, 3, 3, 2, 2, 12, 8, 12, 1, 10, 1, 1, 1, 1, 1, 8, 4, 1};
    case MonkeyScreen::Form:
      return {4, 8, 8, 4, 4, 4, 3, 3, 1, 1, 2, 2, 2, 2, 6, 1, 30, 15, 5, 1, 1, 2, 5, 1, 1};
    case MonkeyScreen::ConfirmDelete:
      return {10, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 1, 40, 30, 1, 10, 2, 1};
    case MonkeyScreen::OptionsMenu: case MonkeyScreen::ReportType: case MonkeyScreen::RangeMenu:
    case MonkeyScreen::OutputSelection: case MonkeyScreen::Settings:
      return {10, 20, 2, 0, 10, 10, 2, 2, 1, 1, 1, 1, 0, 0, 1, 0, 12, 20, 2, 1, 1, 1, 10, 3, 1};
    case MonkeyScreen::Catalogue:
      return {15, 20, 1, 0, 10, 10, 0, 0, 3, 3, 1, 1, 0, 0, 0, 0, 3, 2, 0, 0, 0, 1, 10, 3, 1};
    case MonkeyScreen::FileDescription: case MonkeyScreen::FileName: case MonkeyScreen::DataDefaults:
    case MonkeyScreen::ReportRange:
      return {8, 15, 6, 4, 2, 2, 2, 2, 0, 0, 1, 1, 1, 1, 2, 0, 35, 10, 3, 2, 2, 1, 5, 1, 1};
    case MonkeyScreen::SelectNames:
      return {10, 15, 3, 0, 15, 15, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 5, 0, 10, 2, 2, 1, 10, 3, 1};
    case MonkeyScreen::Printing: case MonkeyScreen::PrinterNotReady:
      return {15, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 30, 20, 1, 10, 2, 1};
    default:
      return {5, 10, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 2, 1, 1, 1, 2, 0, 0};
  }
}

// The letters a menu of letters takes (typed as they stand: some menus take
// no lower case); empty where any letter may do.
inline std::string_view HotLetters(MonkeyScreen s) {
  switch (s) {
    case MonkeyScreen::ReportType: return "S12RPE";
    case MonkeyScreen::RangeMenu: return "ASRE";
    case MonkeyScreen::OutputSelection: return "123E";
    case MonkeyScreen::Printing: return "YN";
    case MonkeyScreen::OptionsMenu: return "FSDPU";
    default: return {};
  }
}

}  // namespace vel::test
