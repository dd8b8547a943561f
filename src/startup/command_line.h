// The command line: options found anywhere in the command tail, in upper or
// lower case, blanks ignored ("/MONO", "/NOTSR", "/NOMOUSE", "/FILEID=n",
// "/?"), and the file number that the tail selects.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/environment.h"
#include "startup/app_state.h"

namespace vel {

// Reads CommandTail, the environment and SwapFilePath; sets ForceMono,
// NoResident, MouseButtons (-1 for "/NOMOUSE", the mark the mouse detection
// then honours) and rewrites CommandTail into the FileId form: "?" (the
// usage screen), three places such as "007" or "000", or "%" and the digits
// of a value too wide for three places. Sets nothing when the tail is empty.
//
// "/NOTSR" is added by itself when "windir" is set (running inside Windows),
// when the swap file would go to drive A: or B:, or when there is no
// resident-service layer to go resident with.
void ParseCommandLine(App& app, const Environment& env, bool residentLayer);

// A value rounded to a whole number and written right-aligned in three
// places, blanks as "0" (7 gives "007", -5 gives "0-5"); "%" and its digits
// when it does not fit (1000 gives "%1000").
std::string FileNumberText(double value);

// The arguments after the program name, joined by single blanks.
std::string CommandTailOf(int argc, char** argv);

}  // namespace vel
