// A text picture of the 80x25 screen for golden files: the glyphs as UTF-8,
// then the foreground and the background of every cell as one hex digit
// each (a background digit of 8 or more is the blink bit set), and the
// cursor. Every row sits between bars, so trailing blanks show.
//
// MatchesGolden compares a picture with tests/screens/golden/NAME.txt and
// shows the rows that differ. With VEL_UPDATE_GOLDEN=1 in the environment it
// writes the file instead; a reviewer then reads the new picture by eye.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/text_screen.h"

namespace vel::test {

std::string ScreenPicture(const TextScreen& s);

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& picture);

}  // namespace vel::test
