// Arbitrary contact records (any bytes, control characters and 0x00
// included) through every layout, to a printer and to a file channel.
// Invariants: no crash; on the printer no line holds more than 80 printable
// characters; the file channel writes what it is given, lines of any length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reports/report_layouts.h"

using namespace vel;

namespace {

struct Sink : ReportOutput {
  std::string bytes;
  void Write(std::string_view b) override { bytes.append(b); }
};

ContactRecord RecordFrom(const uint8_t* data, size_t size) {
  ContactRecord r;
  std::memcpy(r.bytes.data(), data, std::min(size, r.bytes.size()));
  return r;
}

void CheckPrinterLines(const std::string& bytes) {
  int column = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "\r\n") == 0) {
      column = 0;
      ++i;
      continue;
    }
    if (static_cast<uint8_t>(bytes[i]) >= 32 && ++column > kPrinterWidth) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char types[] = {'S', '1', '2', 'R', 'P'};
  const char type = types[data[0] % 5];
  const bool us = data[0] & 8;
  const ContactRecord a = RecordFrom(data + 1, size - 1);
  const size_t half = (size - 1) / 2;
  const ContactRecord b = RecordFrom(data + 1 + half, size - 1 - half);
  for (bool printer : {true, false}) {
    ReportChannel ch;
    auto sink = std::make_unique<Sink>();
    Sink& out = *sink;
    ch.out = std::move(sink);
    ch.printer = printer;
    int rowCounter = 0;
    const PrintColumn c1 = PrepareColumn(a, us), c2 = PrepareColumn(b, us);
    if (type == 'S' || type == '2') {
      WriteTwoColumns(ch, c1, type == '2' ? c2 : PrintColumn{}, type, rowCounter);
    } else {
      WriteLabel(ch, c1, type);
      PrintTestPattern(ch, type);
    }
    if (printer) CheckPrinterLines(out.bytes);
  }
  return 0;
}
