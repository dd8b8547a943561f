#!/usr/bin/env python3
"""Compares two screens as `capture-pane -p -e` prints them, cell for cell:
the character and its colours as the 16 adapter colours (the terminal's
default foreground counts as light grey, its default background as black,
bold as the bright colour), outside the rectangles given to skip.

    screen_cells.py BEFORE AFTER [TOP LEFT BOTTOM RIGHT]...

Rows and columns are 1-based and inclusive. Prints each cell that differs
(at most 20) and exits 1 when any does."""
import re
import sys
import unicodedata

ANSI_TO_ADAPTER = [0, 4, 2, 6, 1, 5, 3, 7]
ADAPTER_RGB = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
               (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
               (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def nearest(r, g, b):
    return min(range(16), key=lambda i: (r - ADAPTER_RGB[i][0]) ** 2 + (g - ADAPTER_RGB[i][1]) ** 2 +
               (b - ADAPTER_RGB[i][2]) ** 2)


def of256(n):
    if n < 8:
        return ANSI_TO_ADAPTER[n]
    if n < 16:
        return ANSI_TO_ADAPTER[n - 8] + 8
    if n >= 232:
        grey = 8 + 10 * (n - 232)
        return nearest(grey, grey, grey)
    levels = [0, 95, 135, 175, 215, 255]
    n -= 16
    return nearest(levels[n // 36], levels[(n // 6) % 6], levels[n % 6])


def apply_sgr(pen, params):
    p = [int(x) if x else 0 for x in re.split('[;:]', params)] if params else [0]
    i = 0
    while i < len(p):
        v = p[i]
        if v == 0:
            pen.update(fg=None, bg=None, bold=False, rev=False)
        elif v == 1:
            pen['bold'] = True
        elif v == 22:
            pen['bold'] = False
        elif v == 7:
            pen['rev'] = True
        elif v == 27:
            pen['rev'] = False
        elif 30 <= v <= 37:
            pen['fg'] = ANSI_TO_ADAPTER[v - 30]
        elif 40 <= v <= 47:
            pen['bg'] = ANSI_TO_ADAPTER[v - 40]
        elif 90 <= v <= 97:
            pen['fg'] = ANSI_TO_ADAPTER[v - 90] + 8
        elif 100 <= v <= 107:
            pen['bg'] = ANSI_TO_ADAPTER[v - 100] + 8
        elif v == 39:
            pen['fg'] = None
        elif v == 49:
            pen['bg'] = None
        elif v in (38, 48):
            key = 'fg' if v == 38 else 'bg'
            if i + 2 < len(p) and p[i + 1] == 5:
                pen[key] = of256(p[i + 2])
                i += 2
            elif i + 4 < len(p) and p[i + 1] == 2:
                pen[key] = nearest(p[i + 2], p[i + 3], p[i + 4])
                i += 4
        i += 1


def attribute(pen):
    f = 7 if pen['fg'] is None else pen['fg']
    b = 0 if pen['bg'] is None else pen['bg']
    if pen['bold'] and f < 8:
        f += 8
    if pen['rev']:
        f, b = b, f
    return f, b & 7


def cells(text):
    rows = []
    pen = dict(fg=None, bg=None, bold=False, rev=False)
    for line in text.split('\n'):
        row = []
        i = 0
        while i < len(line):
            m = re.match(r'\x1b\[([0-9;:]*)m', line[i:])
            if m:
                apply_sgr(pen, m.group(1))
                i += m.end()
                continue
            if line[i] == '\x1b':
                m = re.match(r'\x1b(\[[0-9;:?]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|.)', line[i:])
                i += m.end() if m else 1
                continue
            ch = line[i]
            i += 1
            if unicodedata.combining(ch):
                continue
            row.append((ch, attribute(pen)))
            if unicodedata.east_asian_width(ch) in 'WF':
                row.append((' ', attribute(pen)))
        rows.append(row)
    return rows


def cell(rows, r, c):
    if r <= len(rows) and c <= len(rows[r - 1]):
        return rows[r - 1][c - 1]
    return (' ', (7, 0))


def main():
    before = cells(open(sys.argv[1], encoding='utf-8').read())
    after = cells(open(sys.argv[2], encoding='utf-8').read())
    n = [int(x) for x in sys.argv[3:]]
    skips = [n[i:i + 4] for i in range(0, len(n) - 3, 4)]
    height = max(len(before), len(after))
    width = max([len(r) for r in before + after] + [0])
    differ = []
    for r in range(1, height + 1):
        for c in range(1, width + 1):
            if any(t <= r <= b and lft <= c <= rgt for t, lft, b, rgt in skips):
                continue
            x, y = cell(before, r, c), cell(after, r, c)
            # A blank's foreground shows nothing.
            if x[0] == ' ' and y[0] == ' ' and x[1][1] == y[1][1]:
                continue
            if x != y:
                differ.append('row %d column %d: %r then %r' % (r, c, x, y))
    for d in differ[:20]:
        print(d)
    return 1 if differ else 0


sys.exit(main())
