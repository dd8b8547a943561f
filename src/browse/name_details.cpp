#include "browse/name_details.h"

#include <string>

#include "browse/name_details_capacity.h"
#include "browse/name_details_values.h"
#include "phone/phone_forms.h"
#include "store/data_set.h"
#include "phone/phone_field.h"
#include "ui/input.h"
#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

namespace {

constexpr int kLeft = 10, kRight = 70;
constexpr int kBlinkingBlack = 16;  // the label of the field being edited

struct Form {
  const BrowseContext& ctx;
  EditMode mode;
  int slot = 0, record = 0;
  int top = 0, bottom = 0;  // one row inside the list window at either end
};

enum class Step { Stay, Back, Forward, Cancel, Save };

void SetFormColours(Ui& ui) {
  Scheme& s = ui.scheme;
  s.back = 7;
  if (IsColourDisplay(ui) == 1) {
    s.frame = 4, s.accent = 4, s.text = 8, s.input = 1, s.hot = 4;
    return;
  }
  s.frame = 0, s.accent = 0, s.text = 15, s.input = 0;
  // Black and white forced on a colour adapter blinks in bright white.
  s.hot = (ui.forceMono && ui.videoSegment == kColourSegment) ? 31 : 26;
}

// " ↑/↓ to Move, <Esc>=Cancel══<F10>=Save ": the field editor's Esc and F10
// zones fall on the letters of these key names.
std::string HintLine() {
  return std::string{' ', char(glyph::kArrowUp), '/', char(glyph::kArrowDown)} + " to Move, <Esc>=Cancel" +
         Repeat(glyph::kDoubleLine, 2) + "<F10>=Save ";
}

int LabelRow(const Form& form, int n) { return form.top + FieldRow(n).row; }

void DrawLabel(const Form& form, int n, int colour, bool withBlanks) {
  Ui& ui = form.ctx.ui;
  Color(ui, colour, ui.scheme.back);
  PrintAt(ui, LabelRow(form, n), FieldRow(n).column, std::string(FieldRow(n).label) + (withBlanks ? "  " : ""));
}

void ShowAt(const Form& form, int n, const std::string& text) {
  Ui& ui = form.ctx.ui;
  Color(ui, ui.scheme.input, ui.scheme.back);
  PrintAt(ui, LabelRow(form, n), ValueColumn(n), text);
}

void DrawForm(const Form& form) {
  Ui& ui = form.ctx.ui;
  const Scheme& s = ui.scheme;
  ui.noCloseMark = true;
  Color(ui, s.frame, s.back);
  DrawWindow(ui, form.top, kLeft, form.bottom, kRight, " [Name Details] ");
  Color(ui, s.accent, s.back);
  PrintAt(ui, form.bottom, kLeft + 2, HintLine());
  if (ui.mouseButtons != 0) {
    PrintAt(ui, form.top + 1, kRight, std::string(1, char(glyph::kArrowUp)));
    PrintAt(ui, form.bottom - 1, kRight, std::string(1, char(glyph::kArrowDown)));
    MouseColumnRange(ui, kRight, kLeft);
    MouseRowRange(ui, form.top + 1, form.bottom);
  }
  const char phoneFormat = form.ctx.config.PhoneFormat();
  for (int n = 1; n <= kFieldCount; ++n) {
    DrawLabel(form, n, s.text, true);
    // A new contact shows labels only: a default shows when its field is reached.
    if (form.mode == EditMode::Change)
      ShowAt(form, n, ShownValue(form.ctx.data.record, FieldRow(n).field, phoneFormat));
  }
}

// Slot, record number and the record buffer of the contact; false when there
// is nothing to edit (the capacity message has then been shown for an add).
bool ChooseContact(Form& form, int index) {
  DataSet& ds = form.ctx.data;
  if (form.mode == EditMode::Change) {
    if (index < 2 || index > kMaxNames || EntryIsFree(ds.keys, index)) return false;
    form.slot = index;
    form.record = RecordNumberOf(ds.keys, index);
    ClearRecord(ds.record);
    ReadRecord(ds, form.record);  // a number that reaches no record leaves the blanks
  } else {
    if (!ReserveNew(ds, form.slot, form.record)) {
      ShowCapacityMessage(form.ctx.ui);
      return false;
    }
    ClearRecord(ds.record);
    ApplyNewContactDefaults(ds.record, form.ctx.config);
  }
  BlankNulBytes(ds.record);
  return true;
}

// Up and Down leave the editor's raw digits behind: show the number again.
void RedisplayPhone(const Form& form, int n) {
  const FieldSpec& f = FieldRow(n);
  if (f.type != 'T') return;
  const std::string_view stored = GetField(form.ctx.data.record, f.field);
  const bool us = ShowsUsPhones(form.ctx.config.PhoneFormat());
  ShowAt(form, n, us ? FormatPhone(stored) : std::string(stored) + "     ");
}

bool ConfirmField(const Form& form, int n, const std::string& text) {
  Ui& ui = form.ctx.ui;
  const Field field = FieldRow(n).field;
  const ConfirmedText c =
      StoreConfirmedText(form.ctx.data.record, field, text, form.ctx.config.PhoneFormat());
  if (!c.accepted) PlayBeep(ui);
  if (field == Field::Zip && c.stored.size() > 5)  // a ZIP+4 code is shown with its dash
    ShowAt(form, n, c.stored.substr(0, 5) + "-" + c.stored.substr(c.stored.size() - 4));
  return c.accepted;
}

Step EditField(const Form& form, int n) {
  Ui& ui = form.ctx.ui;
  const FieldSpec& f = FieldRow(n);
  DrawLabel(form, n, kBlinkingBlack, true);
  Locate(ui, LabelRow(form, n), ValueColumn(n));
  if (ui.mouseButtons != 0) MouseShow(ui);
  const std::string text = BlankNulBytes(FieldEdit(ui, f.type, f.width, EditorValue(form.ctx.data.record, f.field),
                                                   form.ctx.config.PhoneFormat()));
  if (ui.mouseButtons != 0) MouseHide(ui);
  DrawLabel(form, n, ui.scheme.text, false);
  switch (ui.lastKey) {
    case keys::kEsc: return Step::Cancel;
    case keys::kF10: return Step::Save;
    case keys::kUp: RedisplayPhone(form, n); return Step::Back;
    case keys::kDown: RedisplayPhone(form, n); return Step::Forward;
    case keys::kEnter: return ConfirmField(form, n, text) ? Step::Forward : Step::Stay;
    default: return Step::Stay;
  }
}

// Walks the fields from First Name, round from the last to the first and
// back, until Esc or F10; true for F10.
bool WalkFields(const Form& form) {
  int n = 1;
  for (;;) {
    switch (EditField(form, n)) {
      case Step::Cancel: return false;
      case Step::Save: return true;
      case Step::Back: n = n == 1 ? kFieldCount : n - 1; break;
      case Step::Forward: n = n == kFieldCount ? 1 : n + 1; break;
      case Step::Stay: break;
    }
  }
}

}  // namespace

void NameDetails(const BrowseContext& ctx, EditMode mode, int index) {
  Ui& ui = ctx.ui;
  SetFormColours(ui);
  Form form{ctx, mode};
  form.top = ctx.list.listTop + 1;
  form.bottom = ctx.list.listBottom - 1;
  if (!ChooseContact(form, index)) return;
  const ScreenCopy under = SaveScreen(ui);
  DrawForm(form);
  ui.legendRow = static_cast<int16_t>(form.bottom);
  ui.legendLeft = kLeft;
  const bool save = WalkFields(form);
  RestoreScreen(ui, under);
  Color(ui, ui.scheme.text, ui.scheme.back);
  // Only what was confirmed with Enter is in the buffer: text typed into the
  // field where F10 was pressed is not saved.
  if (save && StoreContact(ctx.data, form.slot, form.record) == StoreOutcome::NoRoom)
    ShowCapacityMessage(ui);  // another copy filled the list while the form was open
}

}  // namespace vel
