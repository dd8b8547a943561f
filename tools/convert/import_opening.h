// The data set an import of a vCard file goes into, opened on a thread of
// its own while the file is read: the opening, and the disk's wait for the
// import's journal (begun at once), then take the reading's time rather
// than adding to it. The input is still known whole before anything of the
// data set changes: an import whose input turns out malformed gives the
// journal back and removes the data file it created.
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "contact_book.h"

namespace vel::convert {

struct ImportOpening {
  std::vector<std::string> messages;  // the opening's: said after the reading's
  std::exception_ptr fault;           // the opening's failure: raised after the reading's
  bool created = false;               // the data file was not there before
  bool open = false;
};

// Opens the book for the import, as OpenBook does for a change, begins the
// import's journal and makes the temporaries its saves will write (the key
// file's, the extras file's: those that cannot be made are made again by
// their saves); a failure is kept in opening.fault.
void OpenBookForImport(ContactBook& book, const DataSetChoice& choice, ImportOpening& opening) noexcept;

// Closes a book the import leaves as it found it: its journal given back,
// the data file removed again when this opening created it and nothing was
// put in it.
void CloseBookUntouched(ContactBook& book, const ImportOpening& opening) noexcept;

}  // namespace vel::convert
