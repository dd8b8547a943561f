// A wait for one key on a terminal that no curses session holds: a pop-up
// that shows a last message before it closes.
#pragma once

namespace vel::resident {

// Waits until a key arrives on the terminal fd, it hangs up, or timeoutMs
// passes (< 0: no limit). The terminal's modes are put back afterwards.
void WaitForAnyKey(int fd, int timeoutMs);

}  // namespace vel::resident
