// What a card held beyond its record, as the converter keeps it in the extras
// file beside the data set, and the card of a contact written from its
// record and those details: lossless for what the program did not change.
//
// For each field the details keep the text the card gave and the form the
// record stored it in. A field whose record bytes are still that form was
// not changed in the program: it is written with the card's text (its
// original UTF-8, its own spelling of the number). A line of the card that
// fills fields (N, FN, the first ADR, the TEL of Phone1 and Phone2, the
// first NOTE) is written as it came while those fields are unchanged, and
// made again from the record, with its parameters kept, when they changed.
// Every other line is written as it came.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "contact_values.h"
#include "interchange_contact.h"

namespace vel::convert {

struct CardDetails {
  bool hasFields = false;             // stored and original were kept: kFieldCount of each, else none
  std::vector<std::string> stored;    // the field's bytes as the import stored them, trailing blanks off
  std::vector<std::string> original;  // the card's UTF-8 text for the field
  std::vector<CardLine> lines;
  // Most contacts have no details: then they take no room beyond these few
  // words (an import holds hundreds of them at once).
  void KeepFields() {
    hasFields = true;
    stored.resize(kFieldCount);
    original.resize(kFieldCount);
  }
};

// The details of a card just made into record; none (no lines, hasFields
// false) when the record alone gives the card back. asGiven as
// RecordFromContact gave it, when it did.
CardDetails DetailsOfCard(const InterchangeContact& card, const FieldTexts& used, const ContactRecord& record,
                          const FieldsAsGiven* asGiven = nullptr);

// To and from the lines of the extras file. Lines of a kind not known here
// are left out; a known one that is malformed raises InputError.
std::vector<std::string> DetailLines(const CardDetails& d);
CardDetails DetailsFromLines(const std::vector<std::string>& lines);

// The fields of the contact for a file: as the card gave them where the
// record still holds what the import stored, else from the record.
FieldTexts CurrentFields(const ContactRecord& r, const CardDetails& d);

// The contact's vCard 3.0.
std::string CardOf(const ContactRecord& r, const CardDetails& d, std::string_view uid);

// The values of the card's EMAIL lines, in order.
std::vector<std::string> EmailsOf(const CardDetails& d);
// The card's FN, when the names are as the card gave them; else empty.
std::string FullNameOf(const ContactRecord& r, const CardDetails& d);

// The lines of both, each once: a's, then those of b's Other lines that a
// lacks (a contact changed on both sides keeps a's fields and gains b's
// further details).
CardDetails MergedDetails(const CardDetails& a, const CardDetails& b);

}  // namespace vel::convert
