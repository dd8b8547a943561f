// OpenDataSet of a full data set (799 contacts): open the data file, clear
// the key list and load the key file in one read.
#include <cstdio>

#include "store_bench_support.h"

int main() {
  using namespace vel;
  const std::string dir = bench::MakeTempDir();
  DataSet ds;
  OpenDataSet(ds, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY");
  bench::FillDataSet(ds, 799);
  CloseDataSet(ds);
  DataSet opened;
  double open = bench::MedianMicros(500, [&] { OpenDataSet(opened, dir + "VELLAMOR.DAT", dir + "VELLAMOR.KEY"); });
  if (FirstFreeSlot(opened.keys) != 0) return 1;
  std::printf("store_open: OpenDataSet of 799 contacts: median %.1f us (500 runs, files in %s)\n", open,
              dir.c_str());
  CloseDataSet(opened);
  std::string cmd = "rm -rf '" + dir + "'";
  return std::system(cmd.c_str());
}
