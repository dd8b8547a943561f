// The identity of a contact: a random UID given when it is created, kept
// through every change, never given again. And the fingerprint of a record's
// content, by which a contact is known again in a data file that another
// program may have changed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/contact_record.h"

namespace vel {

// A random (version 4) UUID in its usual lower-case form,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx": distinct across data sets and
// machines without any register of the ones given.
std::string NewContactUid();

// FNV-1a over the twelve text fields (Reserved left out: it is never set).
uint64_t RecordFingerprint(const ContactRecord& r);
// RecordFingerprint of each of count records into out: four records a step,
// whose hashes, each a chain of multiplications, are worked out side by side.
void RecordFingerprints(const ContactRecord* records, size_t count, uint64_t* out);

}  // namespace vel
