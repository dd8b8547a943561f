// Helpers of the converter's tests: the whole converter run in-process on a
// private data directory, and the bytes it leaves there.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_commands.h"
#include "store/store_fixture.h"

namespace vel::test {

// The converter with VELLAMOR_HOME set to home.
inline convert::Outcome RunIn(const TempDir& home, const std::vector<std::string>& args) {
  Environment env;
  env.variables["VELLAMOR_HOME"] = home.path;
  return convert::RunConverter(args, env);
}

// The messages of an outcome as one text, for a readable failure.
inline std::string MessagesOf(const convert::Outcome& o) {
  std::string text;
  for (const std::string& m : o.messages) text += m + "\n";
  return text;
}

inline bool AnyMessageHas(const convert::Outcome& o, const std::string& part) {
  for (const std::string& m : o.messages)
    if (m.find(part) != std::string::npos) return true;
  return false;
}

// The data set of a directory as the program would open it.
inline void OpenDefault(DataSet& ds, const TempDir& home, const std::string& data = "VELLAMOR.DAT",
                        const std::string& key = "VELLAMOR.KEY") {
  OpenDataSet(ds, home / data, home / key);
}

// The text of a record field without its trailing blanks.
inline std::string FieldText(const ContactRecord& r, Field f) { return TrimTrailing(GetField(r, f)); }

}  // namespace vel::test
