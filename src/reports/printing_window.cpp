/*
 * Opens and closes the report channel and runs the printing itself. OpenReportChannel must have
 * succeeded before PrintingWindow is called, since the hand-over uses the channel's output without
 * checking it. The window writes any test patterns and the report through that one channel, hands
 * it over and restores the screen. The channel stays open afterwards, until the next opening or an
 * explicit close.
 */
#include <memory>
#include <string>

#include "errors/printer_ready.h"
#include "platform/files/printer.h"
#include "platform/files/report_file.h"
#include "reports/hand_over.h"
#include "reports/menu_keys.h"
#include "reports/output_selection.h"
#include "reports/report_layouts.h"
#include "reports/report_walk.h"
#include "ui/input.h"

namespace vel {

namespace {

// Label and card stock can be aligned with test patterns first.
bool TakesTestPatterns(char reportType) {
  return reportType == '1' || reportType == 'R' || reportType == 'P';
}

// "Print a TEST PATTERN? Y/N", answered by capital letters only; Esc is "N".
void TestPatternQuestion(const ReportContext& ctx) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  for (;;) {
    Color(ui, ui.scheme.text, ui.scheme.back);
    PrintAt(ui, 14, 23, "Print a TEST PATTERN? ");
    Color(ui, ui.scheme.hot, ui.scheme.back);
    PrintAt(ui, 14, 46, "Y/N");
    Color(ui, ui.scheme.text, ui.scheme.back);
    if (ui.mouseButtons != 0) {
      MouseColumnRange(ui, 46, 48);
      MouseRowRange(ui, 14, 14);
      MouseShow(ui);
    }
    // Position 2 in "YN" is N. The right button yields 'E', which is not among these letters, so
    // it is dropped and the question stays.
    if (ReadMenuChoice(ui, "YN", {.escAs = 'N'}) == 2) break;
    PrintTestPattern(rs.channel, rs.reportType);
  }
  if (ui.mouseButtons != 0) MouseHide(ui);
}

}  // namespace

void CloseReportChannel(ReportState& rs) {
  rs.channel.out.reset();
  rs.channel.name.clear();
  rs.channel.column = 0;
}

bool OpenReportChannel(const ReportContext& ctx, char choice, const std::string& fileName) {
  ReportChannel& ch = ctx.reports.channel;
  // Resets the column to 0 too, so padding and the 80-column rule start fresh for the new output.
  CloseReportChannel(ctx.reports);
  if (choice == '3') {
    ch.out = std::make_unique<ReportFile>(fileName);
    ch.name = fileName;
    ch.printer = false;
  } else {
    const int port = choice - '0';
    ch.out = OpenPrinterOutput(port);
    ch.name = "LPT" + std::to_string(port) + ":";
    ch.printer = true;
  }
  // The printer test's empty line is the first line of every report.
  return PrinterReady(ctx.ui, *ch.out, ch.name) != kPrinterCancelled;
}

void PrintingWindow(const ReportContext& ctx, const KeyList& keys, int rangeFrom, int rangeTo) {
  Ui& ui = ctx.ui;
  ReportState& rs = ctx.reports;
  Color(ui, ui.scheme.frame, ui.scheme.back);
  rs.printingScreen = SaveScreen(ui);
  ui.noCloseMark = true;
  DrawWindow(ui, 12, 21, 15, 56, " Printing ");
  Color(ui, ui.scheme.text, ui.scheme.back);
  FlushKeyboard(ui);
  if (TakesTestPatterns(rs.reportType)) {
    if (rs.reportType == 'P') {
      // Done once, before the question, so that test patterns and postcards alike start six lines
      // down; WriteLabel adds no lines above a postcard.
      for (int i = 0; i < 6; ++i) ChannelLineEnd(rs.channel);
    }
    TestPatternQuestion(ctx);
  }
  PrintReport(ctx, keys, rangeFrom, rangeTo);
  HandOverReport(ctx);
  RestoreScreen(ui, rs.printingScreen);
  rs.printingScreen.clear();
}

}  // namespace vel
