// Starting data sets for the monkey: none, a few contacts, a full data set of
// 799, or a key file from elsewhere (unsorted, with gaps and record numbers
// that reach no record), written as the program's own files would be.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "store/contact_record.h"
#include "store/key_list.h"
#include "support/monkey_dice.h"

namespace vel::test {

enum class StartingData { Empty, Few, Full, Foreign, kCount };
inline constexpr const char* kStartingDataNames[] = {"empty", "a few", "799 contacts", "foreign key file"};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string RandomWord(MonkeyDice& dice, int maxLen) {
  static constexpr const char* kSyllables[] = {"ka", "Lo", "mi", "Ber", "an", "ton", "sa", "Mc", "el", "ri", "O'", "van "};
  std::string w;
  const int parts = 1 + dice.Below(4);
  for (int i = 0; i < parts; ++i) w += kSyllables[dice.Below(12)];
  if (!w.empty()) w[0] = static_cast<char>(dice.OneIn(4) ? w[0] : std::toupper(static_cast<unsigned char>(w[0])));
  return w.substr(0, maxLen);
}

inline ContactRecord RandomContact(MonkeyDice& dice) {
  ContactRecord r;
  SetField(r, Field::FirstName, RandomWord(dice, 20));
  SetField(r, Field::LastName, dice.OneIn(10) ? "" : RandomWord(dice, 40));
  SetField(r, Field::City, RandomWord(dice, 40));
  std::string phone;
  for (int i = 0; i < 10; ++i) phone += static_cast<char>('0' + dice.Below(10));
  SetField(r, Field::Phone1, phone);
  SetField(r, Field::Notes1, dice.OneIn(3) ? RandomWord(dice, 40) : "");
  return r;
}

struct StartingFiles {
  std::string keyBytes, dataBytes;  // empty key bytes: no key file
};

// The record numbers 1 to 800 in a random order.
inline std::vector<int> ShuffledRecordNumbers(MonkeyDice& dice) {
  std::vector<int> numbers(kMaxNames);
  std::iota(numbers.begin(), numbers.end(), 1);
  for (int i = kMaxNames - 1; i > 0; --i) std::swap(numbers[i], numbers[dice.Below(i + 1)]);
  return numbers;
}

inline void PutRecord(std::string& data, int n, const ContactRecord& r) {
  const size_t at = static_cast<size_t>(n - 1) * kRecordBytes;
  if (data.size() < at + kRecordBytes) data.resize(at + kRecordBytes, ' ');
  data.replace(at, kRecordBytes, r.bytes.data(), kRecordBytes);
}

// The program's own kind of data set: sorted, entry 1 blank, no gaps.
inline StartingFiles OwnDataSet(MonkeyDice& dice, int contacts) {
  KeyList keys;
  StartingFiles files;
  const std::vector<int> numbers = ShuffledRecordNumbers(dice);
  for (int k = 0; k < contacts; ++k) {
    ContactRecord r = RandomContact(dice);
    if (BuildNamePart(r).find_first_not_of(' ') == std::string::npos) SetField(r, Field::LastName, "Nobody");
    PutKeyEntry(keys, k + 2, BuildNamePart(r), GetField(r, Field::Phone1), numbers[k]);
    PutRecord(files.dataBytes, numbers[k], r);
  }
  SortKeyList(keys);
  files.keyBytes = KeyFileImage(keys);
  return files;
}

// A key file from elsewhere: entries in no order, blank entries between them,
// entry 1 sometimes used, record numbers 0, out of range or not numbers.
inline StartingFiles ForeignDataSet(MonkeyDice& dice) {
  KeyList keys;
  StartingFiles files;
  const std::vector<int> numbers = ShuffledRecordNumbers(dice);
  static constexpr const char* kOddNumbers[] = {"  0", "801", "abc", "   ", "-12", "999"};
  const int entries = 3 + dice.Below(30);
  for (int k = 0; k < entries; ++k) {
    const int slot = dice.OneIn(8) ? 1 : 2 + dice.Below(60);
    const ContactRecord r = RandomContact(dice);
    PutKeyEntry(keys, slot, BuildNamePart(r), GetField(r, Field::Phone1), numbers[k]);
    if (dice.OneIn(5)) {
      const char* odd = kOddNumbers[dice.Below(6)];
      std::copy(odd, odd + 3, keys.EntryData(slot) + kNamePartWidth + kKeyPhoneWidth);
    } else {
      PutRecord(files.dataBytes, numbers[k], r);
    }
  }
  files.keyBytes = KeyFileImage(keys);
  return files;
}

inline StartingFiles MakeStartingData(StartingData kind, MonkeyDice& dice) {
  switch (kind) {
    case StartingData::Few: return OwnDataSet(dice, 1 + dice.Below(12));
    case StartingData::Full: return OwnDataSet(dice, kMaxNames - 1);
    case StartingData::Foreign: return ForeignDataSet(dice);
    default: return {};
  }
}

}  // namespace vel::test
