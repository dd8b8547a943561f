// One StoreContact and one DeleteContact in a full list: the work in memory
// (entries and sort) apart from the save (one write of the whole key file,
// flushed and renamed: what the disk gives). Target in memory: < 50 us.
#include <cstdio>

#include "platform/files/file_faults.h"
#include "store_bench_support.h"

namespace {
using namespace vel;

void InMemory(const KeyList& full) {
  KeyList almost = full;
  RemoveKeyEntry(almost, 400);  // 798 contacts: room for one more
  KeyList work;
  const std::string newName = BuildNamePart("Middleton", "Ann");
  double add = bench::MedianMicros(2001, [&] {
    work = almost;  // a 26 KB copy, inside the figure
    PutKeyEntry(work, 800, newName, "5550000000", 555);
    SortKeyList(work);
  });
  double change = bench::MedianMicros(2001, [&] {
    work = full;  // a rename that moves the first contact to the end
    PutKeyEntry(work, 2, "Zzz, Moved", "5550000000", RecordNumberOf(work, 2));
    SortKeyList(work);
  });
  double remove = bench::MedianMicros(2001, [&] {
    work = full;  // the first contact: 798 entries move up
    RemoveKeyEntry(work, 2);
  });
  double copy = bench::MedianMicros(2001, [&] { work = full; });
  std::printf("store_change: in memory (entry and sort), medians of 2001 runs, target < 50 us:\n");
  std::printf("  add to 798 contacts     %6.2f us\n", add);
  std::printf("  change in 799 contacts  %6.2f us\n", change);
  std::printf("  delete in 799 contacts  %6.2f us\n", remove);
  std::printf("  (of which the list copy of the harness %.2f us)\n", copy);
}

void OnDisk(DataSet& ds) {
  DeleteContact(ds, 400);  // 798 contacts: room for one more
  std::vector<double> adds, deletes;
  for (int i = 0; i < 101; ++i) {
    int slot = 0, record = 0;
    if (!ReserveNew(ds, slot, record)) abort();
    ClearRecord(ds.record);
    SetField(ds.record, Field::LastName, "Middleton");
    adds.push_back(bench::MedianMicros(1, [&] { StoreContact(ds, slot, record); }));
    int at = 2;
    while (RecordNumberOf(ds.keys, at) != record) ++at;
    deletes.push_back(bench::MedianMicros(1, [&] { DeleteContact(ds, at); }));
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  ClearFileFaults();
  double save = bench::MedianMicros(101, [&] { KeyListSave(ds); });
  std::printf("store_change: whole operations on disk (record, key file written, flushed, renamed), 101 runs:\n");
  std::printf("  StoreContact (add)      %8.1f us\n", median(adds));
  std::printf("  DeleteContact           %8.1f us\n", median(deletes));
  std::printf("  KeyListSave alone       %8.1f us, %.0f write(s) per save\n", save,
              static_cast<double>(FileOpCount(FileOp::Write)) / 101);
}
}  // namespace

int main() {
  const std::string dir = bench::MakeTempDir();
  DataSet ds;
  OpenDataSet(ds, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY");
  bench::FillDataSet(ds, 799);
  InMemory(ds.keys);
  OnDisk(ds);
  std::printf("  (files in %s)\n", dir.c_str());
  CloseDataSet(ds);
  std::string cmd = "rm -rf '" + dir + "'";
  return std::system(cmd.c_str());
}
