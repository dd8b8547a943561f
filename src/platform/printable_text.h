// Outside bytes (a path from the environment, a terminal type) made safe to
// echo in a message on a terminal: a control byte could otherwise move the
// cursor, change colours or send the terminal a command.
#pragma once
#include <string>
#include <string_view>

namespace vel {

// The text with every byte that is no printable character written as \xHH:
// the control codes 0-31 and 127, the C1 controls (U+0080 to U+009F) and
// bytes that are no UTF-8. Printable ASCII and other UTF-8 characters stay.
std::string PrintableText(std::string_view bytes);

}  // namespace vel
