/*
 * Turns a run of screen cells, both end columns included, from code page 437 into UTF-8.
 */
#include "support/scripted_app.h"

#include "platform/core/cp437.h"
#include "platform/core/utf8.h"

namespace vel::test {

std::string ScriptedApp::Text(int row, int from, int to) const {
  std::string out;
  for (int c = from; c <= to; ++c) utf8::Append(out, cp437::ToUnicode(io.screen.CharAt(row, c)));
  return out;
}

}  // namespace vel::test
