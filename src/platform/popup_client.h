// The pop-up client: the small program that the hot key's tmux pop-up runs.
// It hands its terminal (standard input), its TERM and the pane under the
// pop-up to the resident copy, passes on window-size changes, and ends when
// the copy is done with the terminal (or is busy), so that tmux then closes
// the pop-up. It draws nothing itself and uses no curses.
//
//   vellamor-popup SOCKET PANE [CLIENT-WIDTH CLIENT-HEIGHT]
//   vellamor-popup --ask SOCKET AX DX
//
// The second form sends one multiplex request with the two words (hex) and
// prints the answer, "no answer" (connected, but nothing came back) or "no
// copy" (nobody listens): a look at a resident copy from outside.
#pragma once

namespace vel {

int RunPopupClient(int argc, char** argv);

}  // namespace vel
