// The lines of a vCard file (RFC 2425/2426/6350 and vCard 2.1): physical
// lines (CR LF, LF or CR), folded lines joined, quoted-printable soft line
// breaks joined, each content line split into group, name, parameters and
// value.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel::convert {

// A parameter of a content line: its name in upper case, its value as
// written but for quotes.
struct ContentParam {
  std::string_view key;
  std::string_view value;
};

// Every name, parameter and value is a view: into the file, into the
// reader's joined text for a folded line, or into room (below) for what had
// to be made anew. All are valid until the reader reads the next line (no
// copy of each line is made).
struct ContentLine {
  int lineNumber = 0;        // of its first physical line
  std::string_view name;     // upper case, group removed ("item1.TEL" is "TEL")
  // Parameters as written, names in upper case; a vCard 2.1 parameter
  // without a name ("WORK", "QUOTED-PRINTABLE") has the name "TYPE".
  std::vector<ContentParam> params;
  std::string_view value;    // as written: still encoded and escaped
  bool hasColon = false;     // false: not a content line at all
  std::string_view raw;      // the whole logical line as written (folds joined)
  bool ascii = false;        // every byte of raw is ASCII (found as the line's end is sought)
  // A name or parameter name not written in upper case, a value written with
  // quotes: made here, the few lines that need it.
  std::string room;
};

// The logical lines of a file one at a time, blank ones left out. A line of
// more than kMostParameters parameters raises InputError. Only a
// content line whose parameters say QUOTED-PRINTABLE continues past a line
// ending in "=".
struct ContentLineReader {
  std::string_view file;
  size_t at = 0;       // where the next physical line begins
  int lineNumber = 1;  // of that line
  std::string joined;  // a line continued on the next ones
  // The physical line at `at` when it was looked at already (for a fold)
  // and where the one after it begins; aheadNext is 0 when there is none.
  std::string_view ahead;
  size_t aheadNext = 0;
  bool aheadAscii = false;
};
// The next content line into line; false at the end of the file.
bool NextContentLine(ContentLineReader& reader, ContentLine& line);

// The value of a parameter (upper case), or empty; HasParam also finds one
// of several values: TYPE=WORK,PREF has PREF.
std::string ParamValue(const ContentLine& line, std::string_view name);
bool HasParam(const ContentLine& line, std::string_view name, std::string_view value);
// Whether a list of values ("WORK,PREF") has value (upper case), in any case.
bool ListHas(std::string_view values, std::string_view value);

// Quoted-printable to bytes: "=XX" is the byte XX; "=" before anything else
// stays as it is.
std::string DecodeQuotedPrintable(std::string_view text);

// The parts of a structured value split at every ";" that no backslash
// escapes, each part unescaped. In a part, a "," that no backslash escapes
// becomes listSeparator (a list of values in one part). Only the first
// mostParts parts are made (N has five, ADR seven): the rest of a value of
// millions of ";" is never held.
std::vector<std::string> SplitStructured(std::string_view value, std::string_view listSeparator, size_t mostParts);
// The same into the first parts of parts (grown when it has too few; the
// strings keep their room from the last value); returns how many were made.
size_t SplitStructuredInto(std::string_view value, std::string_view listSeparator, size_t mostParts,
                           std::vector<std::string>& parts);
// The same as views into value when no part needs anything undone (no
// backslash and no "," in the parts made: most values), into the first
// parts of views; returns how many were made, or 0 when some part needs
// SplitStructuredInto.
size_t SplitPlainInto(std::string_view value, size_t mostParts, std::string_view* views);
// "\n" and "\N" are a line break, "\\", "\,", "\;" and "\:" the character;
// any other backslash stays as written (vCard 2.1 writes them plain).
std::string Unescape(std::string_view text);
// The same into out, which keeps its room.
void UnescapeInto(std::string_view text, std::string& out);

}  // namespace vel::convert
