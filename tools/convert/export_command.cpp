// export: every contact of a data set in name order, as vCard 3.0 or CSV, or
// one card a file in a folder (a vdir).
#include <memory>

#include "contact_book.h"
#include "csv.h"
#include "platform/files/directory_files.h"
#include "platform/core/run_time_error.h"
#include "platform/core/short_run_heap.h"
#include "vcard_write.h"
#include "vdir_files.h"

namespace vel::convert {

namespace {

// About the size of a card of a contact with every field there.
constexpr size_t kTypicalCardOctets = 320;

// The UIDs given to contacts that had none are kept, so that the next export
// gives them again; a data set on a read-only disk still exports. An export
// that gave none and found the extras as they were writes nothing.
void KeepUids(ContactBook& b, std::vector<std::string>& messages) {
  if (!b.extrasChanged) return;
  try {
    SaveBookExtras(b);
  } catch (const RunTimeError& e) {
    messages.push_back(std::string(e.what()) + ": the UIDs given now are not kept, the next export gives others");
  }
}

// The output goes out in pieces of about this size, made one after another
// in one buffer: an export never holds all its cards at once.
constexpr size_t kPieceOctets = size_t{32} << 10;

// Output gathered whole: for -o, written at once, and for a caller that
// gives no sink.
struct WholeText final : OutputSink {
  std::string text;
  void Write(std::string_view bytes) override { text.append(bytes); }
};

void WriteOneFile(const Options& o, ContactBook& b, const std::vector<int>& order, OutputSink& sink) {
  // The extras file as read is needed no more (saved, or unchanged): the
  // pieces are made in its room, not in fresh pages.
  std::string piece = std::move(b.extras.bytesSeen);
  piece.clear();
  piece.reserve(kPieceOctets + 16 * kTypicalCardOctets);  // a piece ends after the card that fills it
  if (o.format == Format::Csv) piece += CsvHeader();
  FieldTexts fields;  // one set of strings for every contact
  ForEachContact(b, order, [&](const BookContact& c) {
    const bool details = c.details.hasFields || !c.details.lines.empty();
    if (o.format == Format::Csv) {
      if (details) {
        fields = CurrentFields(c.fields, c.details);
      } else {
        ExportFields(c.fields, fields);
      }
      AppendCsvRow(piece, fields);
    } else if (details) {
      piece += CardOf(c.fields, c.details, c.uid);
    } else {
      ExportFields(c.fields, fields);
      AppendVCard(piece, fields, c.uid);
    }
    if (piece.size() >= kPieceOctets) {
      sink.Write(piece);
      piece.clear();
    }
  });
  if (!piece.empty()) sink.Write(piece);
}

}  // namespace

Outcome RunExport(const Options& o, const std::string& programDir, OutputSink* sink) {
  Outcome out;
  auto bookHeld = std::make_unique<ContactBook>();  // left for the process's end
  ContactBook& book = *bookHeld;
  OpenBook(book, ChooseDataSet(o, programDir), false, out.messages);
  const std::vector<int> order = BookOrder(book, out.messages);
  GiveUids(book, order);  // reads the records if the check did not: they are in memory from here on
  KeepUids(book, out.messages);
  // The lock is let go of before anything is written: a slow reader of the
  // output holds up no other copy.
  CloseBook(book);
  const std::string& base = book.choice.dataFileBase;
  if (!o.vdir.empty()) {
    MakeDirectory(o.vdir);
    int written = 0;
    ForEachContact(book, order, [&](const BookContact& c) {
      written += WriteCardFile(o.vdir, CardFileName(c.uid), CardOfContact(c));
    });
    out.messages.push_back(std::to_string(order.size()) + " contacts exported from " + base + " to " +
                           FolderPath(o.vdir) + " (" + std::to_string(written) + " files written)");
    LeaveForExit(bookHeld);
    return out;
  }
  if (o.outputFile.empty() && sink != nullptr) {
    WriteOneFile(o, book, order, *sink);
  } else {
    WholeText whole;
    whole.text.reserve(order.size() * kTypicalCardOctets);
    WriteOneFile(o, book, order, whole);
    if (o.outputFile.empty()) {
      out.output = std::move(whole.text);
    } else {
      // Written whole or not at all; a new file is private (mode 0600).
      ReplaceFileAtomically(o.outputFile, whole.text, NameLookup::ExactName);
    }
  }
  out.messages.push_back(std::to_string(order.size()) + " contacts exported from " + base);
  // The book's hundreds of strings are freed at once by a short run's end.
  LeaveForExit(bookHeld);
  return out;
}

}  // namespace vel::convert
