// A data set opened only to be read (a list, a query, an export): its data
// file is opened for reading, so a read-only mount or a file this user may
// only read serves. Nothing may be stored in it.
#pragma once
#include <string>

#include "store/data_set.h"

namespace vel {

// As OpenDataSet, but the data file must exist and is opened for reading
// only (run-time error 76 when it is missing). The lock of BeginChange is
// still taken, so that a change of another copy is never seen half done.
// A save another copy left unfinished is the exception: the data set is then
// opened as OpenDataSet opens it, which finishes or undoes the save.
void OpenDataSetToRead(DataSet& ds, const std::string& dataFileName, const std::string& keyFileName);

}  // namespace vel
