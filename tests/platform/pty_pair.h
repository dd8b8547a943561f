// A pseudo-terminal for tests and benchmarks of the terminal backend: the
// backend gets the terminal side, the test reads what it sent and types.
#pragma once
#include <string>
#include <termios.h>

namespace vel::test {

struct PtyPair {
  PtyPair(int rows, int columns);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return master >= 0 && terminal >= 0; }
  // Everything sent to the terminal so far (waits until it has been quiet
  // for quietMs).
  std::string Drain(int quietMs = 30);
  void Type(const std::string& bytes);
  void Resize(int rows, int columns);
  termios Modes() const;
  void CloseMaster();  // the terminal goes away

  int master = -1;
  int terminal = -1;  // the backend's side
};

}  // namespace vel::test
