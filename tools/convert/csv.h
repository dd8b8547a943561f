// CSV files (RFC 4180): a header row, then one row per contact; fields
// separated by commas, rows ended by CR LF; a field holding a comma, a
// double quote or a line break is quoted, its quotes doubled.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interchange_contact.h"

namespace vel::convert {

// One row, CR LF at its end.
std::string CsvRow(const std::vector<std::string>& fields);
void AppendCsvRow(std::string& out, std::span<const std::string> fields);
// The header row: the twelve field names in record order.
std::string CsvHeader();

struct CsvRecord {
  int line = 0;  // where the row begins
  std::vector<std::string> fields;
};
// Rows of a CSV text; quoted fields may hold commas, quotes and line breaks;
// CR LF, LF or CR end a row. A quote that never closes raises InputError.
std::vector<CsvRecord> ParseCsv(std::string_view text);

// The contacts of a CSV file. The header row names the columns: the field
// names above, the labels of the name details form ("Zip Code", "Phone #1")
// and the usual names of other address books ("Given Name", "Surname",
// "Postal Code", "Mobile Phone", "Notes", "Name", "Company"), in any case.
// Columns it does not know are listed in leftOut; a header that names no
// known column raises InputError, as do the limits of reader_limits.h.
std::vector<InterchangeContact> ReadCsvContacts(std::string_view file);

}  // namespace vel::convert
