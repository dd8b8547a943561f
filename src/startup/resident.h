// The program's side of the resident mode: the installation check of
// start-up, going to sleep at the start of every pass of the main loop, the
// end of a resident copy (un-install or an uncaught error), all through the
// resident-service layer.
#pragma once
#include <string>
#include <string_view>

#include "startup/app_state.h"

namespace vel {

// The hot key <ALT>+T: Alt must be set, the "T" key, Shift and the lock
// keys ignored.
inline constexpr char kHotKeySpec[] = {0x08, 0x14, 0x73};

// Resident: no "/NOTSR" and a layer to go resident with.
bool ResidentMode(const App& app);

// Step 10 of start-up: the hot key goes to the layer, which is asked
// whether a copy is resident. When one is, the alarm sounds, the
// already-resident message is printed and the program ends; otherwise
// start-up goes on.
void InstallationCheck(App& app);
// One line at the cursor, as ordinary output.
std::string AlreadyResidentMessage(const StartupState& st);
// The line the starting process leaves on the shell's screen when it has
// gone resident.
std::string InstalledMessage(const StartupState& st);

// Step 2 of a pass: Sleep. True when the activation is the question of a
// starting copy, which only the end of an activation answers. When the first Sleep ends the starting
// process (the copy gone resident), the installed line is printed first.
bool GoToSleep(App& app);

// Step 6 of the end of the program while resident: EndResident. Ends the
// program when the layer removes the copy; when it refuses, the copy stays
// asleep: UninstallRequested is cleared and this returns.
void EndResidentCopy(App& app);

// The last stop of an uncaught error: the module error handler's window and
// end. A resident copy also shows it in its pop-up until a key is pressed
// (or, asleep, on tmux's message line) and then ends through EndResident;
// only when the layer refuses does this return, the copy asleep again. A
// failure inside the window itself is not caught here: RunStartUp writes it
// to standard error and the program ends with kErrorExitStatus.
void UncaughtError(App& app, int number, long address, std::string_view detail = {});

}  // namespace vel
