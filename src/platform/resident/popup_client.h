// The pop-up client: the small program that the hot key's tmux pop-up runs.
// It hands its terminal (standard input), its TERM and the pane under the
// pop-up to the resident copy, passes on window-size changes, and ends when
// the copy is done with the terminal (or is busy), so that tmux then closes
// the pop-up. A copy that does not start or stops answering is given up
// (popup_client_wait.h): one line, a key, and the client has tmux close the
// pop-up (CLIENT, the tmux client's name). It draws nothing else and uses no
// curses.
//
//   vellamor-popup SOCKET PANE [CLIENT-WIDTH CLIENT-HEIGHT [CLIENT]]
//   vellamor-popup --ask SOCKET AX DX
//
// The second form sends one multiplex request with the two words (hex) and
// prints the answer, "no answer" (connected, but nothing came back) or "no
// copy" (nobody listens): a look at a resident copy from outside.
#pragma once

namespace vel {

int RunPopupClient(int argc, char** argv);

}  // namespace vel
