// Which data set a command works on, chosen as the program chooses it, in
// ProgramDir; and opening it.
#pragma once
#include <string>

#include "convert_options.h"
#include "store/data_set.h"

namespace vel::convert {

struct DataSetChoice {
  std::string dataFileName;  // full names in ProgramDir
  std::string keyFileName;
  std::string dataFileBase;  // "VELLAMOR.DAT": for messages and card UIDs
  bool mustExist = false;    // a catalogue entry names a data set that is there
};

DataSetChoice ChooseDataSet(const Options& o, const std::string& programDir);

// Opens the data set for reading only: one whose data file is not there is
// an InputError, nothing is created. A damaged key file is run-time error 54.
void OpenToRead(DataSet& ds, const DataSetChoice& c);
// Opens the data set for a change, creating a missing default or /FILEID
// data set as the program does; a catalogue number whose data file is not
// there is an InputError (the program's Files menu creates it).
void OpenToChange(DataSet& ds, const DataSetChoice& c);

// The configuration's PhoneFormat switch, "Y" when there is no file.
char ConfiguredPhoneFormat(const std::string& programDir);

}  // namespace vel::convert
