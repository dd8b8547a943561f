// The field editor knows plain text only: a telephone field goes to the
// editor it is given, here a stand-in that notes what it was handed.
#include <gtest/gtest.h>

#include <string>

#include "ui/field_edit.h"
#include "ui/field_edit_script.h"

namespace vel {
namespace {

using test::FieldEditRun;
using test::kEditColumn;
using test::kEditRow;
using test::TypeKeys;

struct StandIn {
  static inline int calls = 0;
  static inline std::string handed;
  static TelephoneEdit Edit(Ui&, std::string_view stored) {
    ++calls;
    handed = stored;
    return {keys::kF10, "kept", "shown"};
  }
};
const TelephoneFieldEditor kStandIn{6, [](char f) { return f == 'Y'; }, StandIn::Edit};

std::string EditWith(FieldEditRun& run, char type, int width, std::string_view value, char phoneFormat) {
  Locate(run.ui(), kEditRow, kEditColumn);
  return FieldEdit(run.ui(), type, width, value, phoneFormat, kStandIn);
}

TEST(FieldEditTelephoneHook, TheTemplateEditorEditsAndTheAreaShowsWhatItGives) {
  StandIn::calls = 0;
  FieldEditRun run;
  EXPECT_EQ(EditWith(run, 't', 8, "5551234  trailing", 'Y'), "kept");
  EXPECT_EQ(StandIn::calls, 1);
  EXPECT_EQ(StandIn::handed, "5551234");  // the area's width, trailing blanks dropped
  EXPECT_EQ(run.lastKey(), keys::kF10);
  EXPECT_EQ(run.AreaText(8), "shown   ");
}

TEST(FieldEditTelephoneHook, OtherwiseTextOfTheStoredWidthAndPlainFieldsNeverAsk) {
  StandIn::calls = 0;
  FieldEditRun number;  // the stored width, whatever width the caller gives
  TypeKeys(number.io(), "12345678{Enter}");
  EXPECT_EQ(EditWith(number, 'T', 14, "", 'N'), "123456");
  FieldEditRun text;
  TypeKeys(text.io(), "12345678{Enter}");
  EXPECT_EQ(EditWith(text, 'S', 14, "", 'Y'), "12345678");
  EXPECT_EQ(StandIn::calls, 0);
}

}  // namespace
}  // namespace vel
