// A curses session of a given terminal type that reads a pipe instead of a
// terminal, so key decoding can be tested byte for byte without one.
#pragma once
#include <string>
#include <vector>

#include "platform/terminal/internal/key_decoder.h"
#include "platform/terminal/terminal_session.h"

namespace vel::test {

struct PipeTerminal {
  explicit PipeTerminal(const char* type, int sequenceGapMs = 25);
  ~PipeTerminal();
  PipeTerminal(const PipeTerminal&) = delete;
  PipeTerminal& operator=(const PipeTerminal&) = delete;

  bool ok() const { return session.active(); }
  // Sends the bytes and decodes all that is there.
  std::vector<InputEvent> Decode(const std::string& bytes);

  int input[2] = {-1, -1};
  int sink = -1;
  TerminalSession session;
  KeyDecoder decoder;
};

}  // namespace vel::test
