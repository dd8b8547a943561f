/*
 * Feeds bytes through a pipe to a terminal session whose output goes to /dev/null. Writing and
 * decoding share one thread, so the bytes of one call must fit in the pipe.
 */
#include "pipe_terminal.h"

#include <clocale>
#include <fcntl.h>
#include <unistd.h>

namespace vel::test {

PipeTerminal::PipeTerminal(const char* type, int sequenceGapMs) {
  std::setlocale(LC_CTYPE, "C.UTF-8");  // as a UTF-8 terminal user has it
  if (pipe(input) != 0) return;
  sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The decoder is set up from the session, so a failed start returns before it.
  if (!StartSession(session, type, input[0], sink, true)) return;
  decoder.sequenceGapMs = sequenceGapMs;
  InitKeyDecoder(decoder, session);
  EnableMouse(session);
}

PipeTerminal::~PipeTerminal() {
  // Ended first, while its descriptors are still open.
  EndSession(session);
  for (int fd : {input[0], input[1], sink})
    if (fd >= 0) close(fd);
}

std::vector<InputEvent> PipeTerminal::Decode(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(input[1], bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  std::vector<InputEvent> out;
  DecodeAvailable(decoder, out);
  return out;
}

}  // namespace vel::test
