#include "import_opening.h"

#include "platform/core/run_time_error.h"
#include "platform/files/directory_files.h"
#include "platform/files/files.h"
#include "store/bulk_import.h"

namespace vel::convert {

namespace {
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
}  // namespace

void OpenBookForImport(ContactBook& book, const DataSetChoice& choice, ImportOpening& opening) noexcept {
  try {
    opening.created = !FileExists(DirectoryOf(choice.dataFileName), BaseName(choice.dataFileName));
    OpenBook(book, choice, true, opening.messages);
    opening.open = true;
    BeginImportJournal(book.ds);
    // The temporaries the import's saves write once its contacts are
    // placed, made now, while the cards are still being read.
    book.ds.keyFileTemporary = ReplacementTemporary::Make(book.ds.keyFileName);
    book.extrasTemporary = ReplacementTemporary::Make(book.extras.fileName);
  } catch (...) {
    opening.fault = std::current_exception();
  }
}

void CloseBookUntouched(ContactBook& book, const ImportOpening& opening) noexcept {
  if (!opening.open) return;
  try {
    DropBegunImportJournal(book.ds);
    // Still under the lock: a copy that opened the file meanwhile waits for
    // it, and then follows the name to a file of its own.
    if (opening.created && book.locked && FileLength(book.ds.dataFile) == 0 &&
        !FileExists(DirectoryOf(book.ds.keyFileName), BaseName(book.ds.keyFileName)))
      RemoveFile(book.ds.dataFile.path);
  } catch (const RunTimeError&) {
    // An empty data file left behind is an empty data set.
  }
  CloseBook(book);
}

}  // namespace vel::convert
