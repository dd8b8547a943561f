// rebuild: a data set whose key file was lost or damaged gets one again.
#include "convert_commands.h"
#include "data_set_choice.h"
#include "input_error.h"
#include "store/key_rebuild.h"

namespace vel::convert {

// Both refusals come before RebuildKeyList is called: for a data file that is not there, and for a
// key file found sound when --force was not given. Any other key file state goes on without
// --force.
Outcome RunRebuild(const Options& o, const std::string& programDir) {
  Outcome out;
  const DataSetChoice choice = ChooseDataSet(o, programDir);
  // The slash stays in dir: "/a/b" gives "/a/". With no slash, npos + 1 wraps to 0 and dir is
  // empty.
  const std::string dir = choice.dataFileName.substr(0, choice.dataFileName.rfind('/') + 1);
  if (!FileExists(dir, choice.dataFileBase)) throw InputError("no data file " + choice.dataFileBase + " in " + dir);
  const KeyFileState state = InspectKeyFile(choice.keyFileName);
  if (state == KeyFileState::Sound && !o.force)
    throw InputError(choice.keyFileName + " is a sound key file: nothing to rebuild (--force rebuilds it anyway)");
  DataSet ds;
  const RebuildResult result = RebuildKeyList(ds, choice.dataFileName, choice.keyFileName);
  CloseDataSet(ds);
  // A record without a name does not stop the rebuild; it is reported by its number.
  for (int r : result.namelessRecords)
    out.messages.push_back("record " + std::to_string(r) + " holds no name: left out of the key list");
  if (!result.keptAs.empty()) out.messages.push_back("the old key file is kept as " + result.keptAs);
  out.messages.push_back("key file rebuilt with " + std::to_string(result.contacts) + " contacts from " +
                         choice.dataFileBase);
  return out;
}

}  // namespace vel::convert
