/*
 * Checks the window that edits the default city, state, zip code and area code, and the record it
 * writes to VELLAMOR.CFG. Enter takes the typed value into the record and moves on, the arrow keys
 * move without taking it, and Esc writes the record and returns. A script without a final Esc
 * leaves the window open, which is how the drawing test gets to look at it.
 */
#include "options/data_defaults.h"

#include <gtest/gtest.h>

#include "options/menu_text.h"
#include "options/options_fixture.h"
#include "options/options_menu.h"
#include "support/test_keys.h"
#include "ui/text.h"

namespace vel {
namespace {

using test::OptionsApp;

using test::kDown;
using test::kEnter;
using test::kEsc;
using test::kUp;

// These tests enter the window without going through the options menu, so the menu text and
// colours are set up here first.
void OpenDefaults(OptionsApp& a) {
  FillMenuText(a.app.options.menuText);
  SetMenuScheme(a.ui());
  DataDefaults(OptionsOf(a.app));
}

TEST(DataDefaults, WindowLabelsArrowsAndColours) {
  struct Case {
    int32_t segment;
    int text, accent, hot, back;
  };
  // Text, field and background colours differ by adapter: 14 and 11 on 1 for colour, 0 and 15 on 7
  // for monochrome.
  for (Case c : {Case{kColourSegment, 14, 14, 11, 1}, Case{kMonoSegment, 0, 0, 15, 7}}) {
    OptionsApp a(3, c.segment);
    EXPECT_TRUE(a.RunUntilIdle([&] { OpenDefaults(a); }));
    const TextScreen& s = a.screen();
    EXPECT_EQ(s.CharAt(8, 13), glyph::kTopLeft);
    EXPECT_EQ(s.CharAt(19, 76), glyph::kBottomRight);
    EXPECT_EQ(a.Text(8, 19, 30), "SET DEFAULTS");
    EXPECT_EQ(s.CharAt(9, 76), glyph::kArrowUp);
    EXPECT_EQ(s.CharAt(18, 76), glyph::kArrowDown);
    EXPECT_EQ(s.AttrAt(18, 76), AttributeOf(c.accent, c.back));
    struct Row {
      int row;
      const char* label;
      int width;
    };
    for (Row r : {Row{10, "City Name:", 40}, Row{12, "State:", 2}, Row{14, "Zip:", 9}, Row{16, "Area Code:", 3}}) {
      // Labels start at column 15, so the last column is 14 plus the length: the 10 characters of
      // "City Name:" end at column 24.
      const int n = static_cast<int>(std::string(r.label).size());
      EXPECT_EQ(a.Text(r.row, 15, 14 + n), r.label);
      EXPECT_EQ(s.AttrAt(r.row, 15), AttributeOf(c.text, c.back)) << r.label;
      if (r.row != 10) {  // row 10 is being edited
        EXPECT_EQ(s.AttrAt(r.row, 31), AttributeOf(c.hot, c.back)) << r.label;
        EXPECT_EQ(s.AttrAt(r.row, 30 + r.width), AttributeOf(c.hot, c.back)) << r.label << ": the full width";
      }
    }
  }
}

TEST(DataDefaults, ValuesAreKeptOnlyOnEnterAndWrittenOnEsc) {
  struct Case {
    const char* name;
    std::vector<std::string> script;  // "<" Enter, "^" Up, "v" Down, else typed text
    std::string city, state, zip, area;
  };
  // In the fourth case three Enters lead from row 1 to row 4, 555 is taken there, and the next
  // Enter wraps to row 1, where Z is typed. In the last case TX is typed but the closing Esc drops
  // it, while Paris was already taken by its Enter.
  const Case cases[] = {
      {"Enter then Esc stores", {"Springfield", "<"}, "Springfield", "", "", ""},
      {"Down drops the typed value", {"Springfield", "v"}, "", "", "", ""},
      {"Up on row 1 goes to row 4", {"^", "777", "<"}, "", "", "", "777"},
      {"Enter on row 4 goes back to row 1", {"<", "<", "<", "555", "<", "Z", "<"}, "Z", "", "", "555"},
      {"the state takes two characters", {"v", "ILX", "<"}, "", "IL", "", ""},
      {"the zip code", {"v", "v", "12345", "<"}, "", "", "12345", ""},
      {"Esc does not keep its row", {"Paris", "<", "TX"}, "Paris", "", "", ""},
  };
  for (const Case& c : cases) {
    OptionsApp a;
    for (const std::string& step : c.script) {
      if (step == "<") a.io.Type(kEnter);
      else if (step == "^") a.io.Type(kUp);
      else if (step == "v") a.io.Type(kDown);
      else a.io.Type(step);
    }
    a.io.Type(kEsc);
    OpenDefaults(a);
    const std::string file = a.home.Read("VELLAMOR.CFG");
    ASSERT_EQ(file.size(), 64u) << c.name;
    // The four fields fill 40 + 2 + 9 + 3 = 54 bytes, each padded with blanks; the remaining 10
    // bytes are checked in the next test.
    EXPECT_EQ(file.substr(0, 54), PadTo(c.city, 40) + PadTo(c.state, 2) + PadTo(c.zip, 9) + PadTo(c.area, 3))
        << c.name;
    EXPECT_EQ(GetField(a.app.config.record, ConfigField::DefaultCity), PadTo(c.city, 40)) << c.name;
  }
}

TEST(DataDefaults, EscAtOnceWritesTheDefaultsOfAnEmptyFile) {
  for (int mouse : {3, 0}) {
    OptionsApp a(mouse);
    ASSERT_EQ(a.home.Size("VELLAMOR.CFG"), 0u);
    a.io.Type(kEsc);
    OpenDefaults(a);
    // The 54 blank field bytes, six flags and four blanks make up the 64 bytes. The sixth flag
    // follows the mouse: Y with three buttons, N with none.
    EXPECT_EQ(a.home.Read("VELLAMOR.CFG"), std::string(54, ' ') + "YLYYN" + (mouse ? "Y" : "N") + "    ");
  }
}

TEST(DataDefaults, EscRestoresTheScreenUnderTheMenu) {
  OptionsApp a;
  const TextScreen before = a.screen();
  a.io.Type("d").Type("Rome").Type(kEnter).Type(kEsc);
  EXPECT_TRUE(a.RunUntilIdle([&] { OptionsMenu(OptionsOf(a.app)); }));
  // the menu is drawn again over the screen it found
  EXPECT_EQ(a.Text(8, 35, 48), "[Options Menu]");
  // Column 13 was the corner of the defaults window and lies left of the menu, which starts at
  // column 29, so only a proper restore brings the old character back.
  EXPECT_EQ(a.screen().CharAt(8, 13), before.CharAt(8, 13)) << "the defaults window is gone";
  EXPECT_EQ(a.home.Read("VELLAMOR.CFG").substr(0, 4), "Rome");
}

}  // namespace
}  // namespace vel
