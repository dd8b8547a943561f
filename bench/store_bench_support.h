// Shared by the store benchmarks: medians of timed runs and a full data set
// on disk.
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "store/data_set.h"

namespace vel::bench {

// The median of runs of f, in microseconds.
template <typename F>
double MedianMicros(int runs, F&& f) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<size_t>(runs / 2)];
}

inline std::string MakeTempDir() {
  const char* base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vel_bench_XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) abort();
  return tmpl + "/";
}

// A name of the form "Last0123, First": distinct and spread over the list.
inline std::string ContactName(int n) {
  char name[24];
  std::snprintf(name, sizeof name, "Last%04d", (n * 7919) % 10000);
  return name;
}

// Fills ds (open on an empty data set) with contacts until `count` are stored.
inline void FillDataSet(DataSet& ds, int count) {
  for (int n = 0; n < count; ++n) {
    int slot = 0, record = 0;
    if (!ReserveNew(ds, slot, record)) abort();
    ClearRecord(ds.record);
    SetField(ds.record, Field::LastName, ContactName(n));
    SetField(ds.record, Field::FirstName, "First");
    SetField(ds.record, Field::Phone1, "5551234567");
    WriteRecord(ds, record);
    PutKeyEntry(ds.keys, slot, BuildNamePart(ds.record), GetField(ds.record, Field::Phone1), record);
    SortKeyList(ds.keys);
  }
  KeyListSave(ds);
}

}  // namespace vel::bench
