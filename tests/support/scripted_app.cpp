#include "support/scripted_app.h"

#include "platform/core/cp437.h"

namespace vel::test {

std::string ScriptedApp::Text(int row, int from, int to) const {
  std::string out;
  for (int c = from; c <= to; ++c) cp437::AppendUtf8(out, cp437::ToUnicode(io.screen.CharAt(row, c)));
  return out;
}

}  // namespace vel::test
