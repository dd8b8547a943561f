/* The floor of a first screen: a static C program that does nothing but
 * enter the alternate screen in raw mode, write one full 80 x 25 screen of
 * text in one write and wait for "q". No program that draws its screen can
 * start faster or in less memory than this one. */
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios old, raw;
  int tty = tcgetattr(0, &old) == 0;
  if (tty) {
    raw = old;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
  }
  char screen[8192];
  size_t n = 0;
  n += (size_t)snprintf(screen + n, sizeof screen - n, "\033[?1049h\033[H\033[2J");
  for (int row = 1; row <= 24; ++row)
    n += (size_t)snprintf(screen + n, sizeof screen - n, "\033[%d;1H%-80.80s", row,
                          " Contact  Name of a contact, a town          (555) 000-0000  row");
  n += (size_t)snprintf(screen + n, sizeof screen - n, "\033[25;1HFLOOR-END");
  if (write(1, screen, n) != (ssize_t)n) return 1;
  char c = 0;
  while (read(0, &c, 1) == 1 && c != 'q') {
  }
  if (write(1, "\033[?1049l", 8) != 8) return 1;
  if (tty) tcsetattr(0, TCSANOW, &old);
  return 0;
}
