/* The floor of a first screen drawn through curses: a minimal static
 * ncursesw program that fills the 80 x 25 screen with text in colour,
 * presents it once and waits for "q". The cost of curses itself (reading the
 * terminal description, its screens, its first update) is in this floor. */
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  attron(COLOR_PAIR(1));
  for (int row = 0; row < 24; ++row)
    mvprintw(row, 0, "%-80.80s", " Contact  Name of a contact, a town          (555) 000-0000  row");
  attroff(COLOR_PAIR(1));
  mvaddstr(24, 0, "FLOOR-END");
  refresh();
  while (getch() != 'q') {
  }
  endwin();
  return 0;
}
