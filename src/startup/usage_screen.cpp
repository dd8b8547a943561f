#include "startup/usage_screen.h"

#include "ui/screen_toolkit.h"
#include "ui/sounds.h"

namespace vel {

std::string UsageText(const StartupState& st) {
  const std::string lines[] = {
      st.productName + " v:" + st.versionText + "  telephone and address book",
      Repeat(glyph::kDoubleLine, 39),
      "/Mono        Force B&W display on color monitors",
      "/NoTSR       Run in real mode, NOT memory resident {TSR}",
      "/NoMouse     Do not use the mouse features",
      "/FileID=###  Use data file Number: ### (1-999)",
      "/?           Display this list",
      "",
      "Options may be given in upper or lower case, anywhere on the line.",
      "Pop-up hot key when resident: " + st.hotKeyText,
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// From column 1 of the cursor's row, whatever the shell left before it on
// that row. The configuration is not read yet, so the sweep sounds whatever
// the sound option will say.
void ShowUsageScreen(App& app) {
  app.io().WriteNormal("\r" + UsageText(app.start));
  PlayRisingSweep(app.ui);
}

}  // namespace vel
