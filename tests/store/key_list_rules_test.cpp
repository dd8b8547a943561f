// The key list rules in memory: name part, folding, record numbers, the sort
// range, removing entries and the order of record number candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "store/key_list.h"
#include "store_fixture.h"
#include "ui/text.h"

namespace vel {
namespace {

TEST(NamePart, LastCommaFirstTrimmedAndCut) {
  struct Case { std::string last, first, want; };
  for (const Case& c : std::vector<Case>{
           {"Smith", "John", "Smith, John"},
           {"  Smith  ", "  John", "Smith, John"},     // last trimmed, first loses its lead
           {"", "John", "John"},                       // no last name: no leading comma
           {"   ", "  John  ", "John"},
           {"Smith", "", "Smith,"},                    // the comma stays; padding swallows the blank
           {"", "", ""},                               // both empty: all blanks, not stored
           {"McDonald-Featherstone", "Al", "McDonald-Featherston"},  // cut at 20
           {"van Dyke", "anna", "van Dyke, anna"},     // case kept
           {", Jr", "Al", "Jr, Al"},                   // a leading ", " goes, whatever gave it
           {"", "  Bartholomew-Alexander", "Bartholomew-Alexande"},  // the first name cut too
           {"Featherstonehaugh", "Al", "Featherstonehaugh, A"},
       }) {
    std::string part = BuildNamePart(c.last, c.first);
    EXPECT_EQ(part.size(), 20u);
    EXPECT_EQ(TrimTrailing(part), c.want) << '"' << c.last << "\" \"" << c.first << '"';
  }
}

TEST(SortFolding, OnlyAToZFold) {
  struct Case { std::string a, b; int sign; };
  for (const Case& c : std::vector<Case>{
           {"smith", "Adams", 1},       // lower case does not sort after Z
           {"smith", "SMITH", 0},
           {"a", "[", -1},              // 'a' counts as 'A' (0x41) < '[' (0x5B)
           {"z", "_", -1},
           {"\x84", "\x8E", -1},        // ä is not folded to Ä
           {"Smith, J", "Smith,  ", 1},
           {"ab", "AB ", -1},           // shorter first when equal so far
       }) {
    int got = CompareNameParts(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(RecordNumberOf, OnlyNumbersOneTo800) {
  struct Case { std::string field; int want; };
  for (const Case& c : std::vector<Case>{
           {"  7", 7}, {"800", 800}, {" 42", 42}, {"007", 7}, {"7  ", 7},
           {"   ", 0}, {"  0", 0}, {"801", 0}, {"999", 0}, {" -5", 0}, {"abc", 0}, {"1 2", 0},
           {std::string("\0\0\0", 3), 0}, {" +3", 0}}) {
    KeyList keys;
    std::copy(c.field.begin(), c.field.end(), keys.EntryData(2) + 30);
    EXPECT_EQ(RecordNumberOf(keys, 2), c.want) << '"' << c.field << '"';
  }
}

TEST(PutKeyEntry, LayoutOfAnEntry) {
  KeyList keys;
  PutKeyEntry(keys, 2, "Smith, John", "5551234567", 7);
  EXPECT_EQ(keys.Entry(2), "Smith, John         5551234567  7");
  PutKeyEntry(keys, 3, "A very long name indeed", "12345678901", 800);
  EXPECT_EQ(keys.Entry(3), "A very long name ind1234567890800");
}

std::vector<std::string> Names(const KeyList& keys, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(TrimTrailing(keys.NamePart(i)));
  return out;
}

TEST(SortKeyList, SortsTheRunBeforeTheFirstEntryBlankInColumnsOneToFive) {
  KeyList keys;
  PutKeyEntry(keys, 2, "smith", "", 2);
  PutKeyEntry(keys, 3, "Adams", "", 3);
  PutKeyEntry(keys, 4, "Baker", "", 4);
  // A foreign entry blank in columns 1 to 5 ends the sorted range...
  std::memcpy(keys.EntryData(5), "     tail", 9);
  // ...so what follows stays as it is.
  PutKeyEntry(keys, 6, "Zed", "", 6);
  PutKeyEntry(keys, 7, "Abe", "", 7);
  SortKeyList(keys);
  EXPECT_EQ(Names(keys, 1, 7), (std::vector<std::string>{"", "Adams", "Baker", "smith", "     tail", "Zed", "Abe"}));
}

TEST(SortKeyList, FullListSortsAllOf2To800AndKeepsEntry1) {
  KeyList keys;
  for (int i = 2; i <= kMaxNames; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "n%03d", 1000 - i);  // descending
    PutKeyEntry(keys, i, name, "", i);
  }
  SortKeyList(keys);
  EXPECT_EQ(keys.Entry(1), std::string(33, ' '));
  for (int i = 3; i <= kMaxNames; ++i) EXPECT_LT(CompareNameParts(keys.NamePart(i - 1), keys.NamePart(i)), 0);
  EXPECT_EQ(RecordNumberOf(keys, 2), 800);  // entries move whole
}

// Whatever the starting order, the run ends sorted and holds the same
// entries: one entry out of place (what a change leaves), a reversed list,
// a shuffled one, equal names.
TEST(SortKeyList, AnyStartingOrderEndsSortedWithTheSameEntries) {
  std::mt19937 random(7);
  struct Case { const char* what; int count; int shape; };
  for (const Case& c : std::vector<Case>{{"last entry new", 798, 0}, {"first renamed to the end", 799, 1},
                                         {"reversed", 799, 2}, {"shuffled", 799, 3}, {"equal names", 300, 4},
                                         {"two entries", 2, 2}}) {
    std::vector<std::string> names;
    for (int n = 0; n < c.count; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%c%04d", n % 2 ? 'a' : 'A', n);
      names.push_back(c.shape == 4 ? "Same" : name);
    }
    std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return CompareNameParts(a, b) < 0; });
    if (c.shape == 0) std::rotate(names.begin(), names.begin() + 1, names.end());
    if (c.shape == 1) names.front() = "zzz";
    if (c.shape == 2) std::reverse(names.begin(), names.end());
    if (c.shape == 3) std::shuffle(names.begin(), names.end(), random);
    KeyList keys;
    for (int n = 0; n < c.count; ++n) PutKeyEntry(keys, n + 2, names[static_cast<size_t>(n)], "", n + 1);
    std::vector<std::string> before;
    for (int i = 2; i < c.count + 2; ++i) before.emplace_back(keys.Entry(i));
    SortKeyList(keys);
    std::vector<std::string> after;
    for (int i = 2; i < c.count + 2; ++i) {
      after.emplace_back(keys.Entry(i));
      if (i > 2) {
        EXPECT_LE(CompareNameParts(keys.NamePart(i - 1), keys.NamePart(i)), 0) << c.what << " at " << i;
      }
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << c.what;
  }
}

TEST(SortKeyList, NameBeginningBelowBlankDoesNotDisplaceEntry1) {
  KeyList keys;
  PutKeyEntry(keys, 2, "Bob", "", 2);
  PutKeyEntry(keys, 3, "\x01odd", "", 3);  // from a foreign key file
  SortKeyList(keys);
  EXPECT_TRUE(EntryIsFree(keys, 1));
  EXPECT_EQ(RecordNumberOf(keys, 2), 3);
  EXPECT_EQ(FirstFreeSlot(keys), 4);
}

TEST(RemoveKeyEntry, LaterEntriesMoveUpAndEntry800Blanks) {
  KeyList keys = test::KeysHolding({2, 3, 4, 5});
  PutKeyEntry(keys, kMaxNames, "Last", "", 9);
  RemoveKeyEntry(keys, 3);
  EXPECT_EQ(RecordNumberOf(keys, 2), 2);
  EXPECT_EQ(RecordNumberOf(keys, 3), 4);
  EXPECT_EQ(RecordNumberOf(keys, 4), 5);
  EXPECT_TRUE(EntryIsFree(keys, 5));
  EXPECT_EQ(keys.NamePart(kMaxNames - 1).substr(0, 4), "Last");
  EXPECT_EQ(keys.Entry(kMaxNames), std::string(33, ' '));
}

TEST(NextCandidate, FirstPassFromSlotThenSecondFrom3) {
  auto order = [](int k) {
    std::vector<int> out;
    for (int r = NextCandidate(k, 0); r != 0; r = NextCandidate(k, r)) out.push_back(r);
    return out;
  };
  std::vector<int> from2 = order(2);
  EXPECT_EQ(from2.size(), 799u);
  EXPECT_EQ(from2.front(), 2);
  EXPECT_EQ(from2.back(), 800);
  std::vector<int> from799 = order(799);
  EXPECT_EQ(std::vector<int>(from799.begin(), from799.begin() + 4), (std::vector<int>{799, 800, 3, 4}));
  EXPECT_EQ(from799.back(), 798);
  EXPECT_EQ(order(3), (std::vector<int>(from2.begin() + 1, from2.end())));  // 3 to 800, never 1 or 2
  EXPECT_TRUE(order(0).empty());
  EXPECT_TRUE(order(801).empty());
}

}  // namespace
}  // namespace vel
