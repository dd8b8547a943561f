// The messages between the resident copy and the programs that reach it (a
// starting copy, the pop-up client). Each is one packet of a Unix
// sequenced-packet socket: a four-byte mark, a kind letter, then what that
// kind carries. A block travels as ten little-endian 16-bit words.
//
// Everything that arrives is checked before it is used: an unknown kind, a
// wrong length or a terminal type that could name a file outside the
// terminfo database makes the whole message unreadable.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/resident/resident_question.h"

namespace vel::wire {

enum class Kind : char {
  Multiplex = 'M',  // to the resident copy: a question (block, resident_question.h)
  Popup = 'P',      // to the resident copy: the hot key, with the pop-up's terminal
  Resized = 'W',    // to the resident copy: the pop-up's window changed size
  Ping = 'G',       // to the resident copy: are you still there?
  Alive = 'L',      // from the resident copy: the answer to Ping
  Answer = 'A',     // from the resident copy: the answer to a question (block)
  Busy = 'B',       // from the resident copy: it is popped up already
  Done = 'D',       // from the resident copy: the pop-up's terminal is closed
};

struct Message {
  Kind kind = Kind::Done;
  InterruptBlock block;  // Multiplex, Answer
  std::string term;      // Popup: the pop-up's TERM
  std::string pane;      // Popup: the tmux pane under the pop-up ("%12")
  int clientWidth = 0, clientHeight = 0;  // Popup: the size of the tmux client
  std::string client;    // Popup: the tmux client's name ("/dev/pts/3"), or empty
};

inline constexpr size_t kMaxMessage = 256;
inline constexpr size_t kMaxTermLength = 64;

std::string Encode(const Message& m);
// The message, or none when the bytes are not one.
std::optional<Message> Decode(std::string_view bytes);

// A terminfo name: letters, digits and "+-._", not starting with "." (so it
// never names a path), at most kMaxTermLength characters.
bool ValidTerminalType(std::string_view term);
// A tmux pane id: "%" and digits.
bool ValidPaneId(std::string_view pane);
// A tmux client's name as tmux makes one (a terminal's path or
// "client-PID"): letters, digits and "/._-", at most 64 characters.
bool ValidClientName(std::string_view name);

}  // namespace vel::wire
