// An output channel: where a report goes (a printer device, the print
// spooler or a text file). The reports open the chosen output as one channel
// and write to it; the printer test writes its empty line to the same one.
#pragma once
#include <string_view>

namespace vel {

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  // Writes all of the bytes, or raises a RunTimeError with the number of the
  // failure: 24 nothing answers (time-out), 27 out of paper, 57 device I/O
  // error, 61 disk full, 70 not allowed or read-only, 76 path not found,
  // 75 any other failure of a file.
  virtual void Write(std::string_view bytes) = 0;
};

}  // namespace vel
