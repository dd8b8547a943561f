// Text from outside the program (a file, an argument, the environment) made
// safe to show in a message on a terminal. A control byte there could
// retitle or clear the terminal, make it answer into the shell's input or
// write the clipboard; a message shows it instead.
#pragma once
#include <string>
#include <string_view>

namespace vel {

// The text with every byte a terminal could take as a command written as a
// visible escape: the control bytes 0x00-0x1F and 0x7F, the C1 controls
// U+0080-U+009F (as their two UTF-8 bytes) and every byte that is not part
// of valid UTF-8 become "\xHH"; a backslash becomes "\\", so that an escape
// is never confused with text that looks like one. Printable ASCII and
// valid UTF-8 otherwise stay as they are.
std::string PrintableText(std::string_view text);

}  // namespace vel
