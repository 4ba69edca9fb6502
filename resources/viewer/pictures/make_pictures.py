#!/usr/bin/env python3
"""Writes the viewer's pictures as 24-bit BMP files: the built-in splash
picture (206 x 73) and the splash.bmp copied beside the program (240 x 90), the toolbar
logo strip LOGOB (17 frames of 41 x 41) and the tool button glyphs (home,
back, forward, find, find all, print; 24 x 24, the lower-left colour is
transparent), and the program's 48 x 48 icon (fvviewer.png, for its menu
entry). Run it in this folder."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from bmp_canvas import *  # noqa: E402,F401,F403  colours, Canvas, save


def book(c, x, y, colour):
    """An open book 30 wide and 12 high with its top-left corner at x, y."""
    c.rect(x, y, x + 14, y + 11, WHITE)
    c.rect(x + 16, y, x + 30, y + 11, WHITE)
    c.line(x + 15, y - 1, x + 15, y + 12, colour)
    for k in (3, 6, 9):
        c.line(x + 2, y + k, x + 12, y + k, GRAY)
        c.line(x + 18, y + k, x + 28, y + k, GRAY)


def logo_frame(i):
    """A page of the book turning over, with a star that circles it."""
    f = Canvas(41, 41, TEAL)
    f.frame(0, 0, 40, 40, NAVY)
    book(f, 5, 22, MAROON)
    t = i / 17
    # The turning page: its free edge sweeps from right to left.
    edge = round(35 - 30 * t)
    f.line(20, 21, edge, 12 + round(8 * abs(math.cos(math.pi * t))), WHITE)
    f.line(20, 33, edge, 24 + round(8 * abs(math.cos(math.pi * t))), WHITE)
    a = 2 * math.pi * t
    f.disc(20 + 14 * math.cos(a), 11 + 6 * math.sin(a), 2.5, YELLOW)
    return f


def program_icon():
    """The open book under a yellow star, on a teal tile with round corners
    (the corners are left clear)."""
    clear = MAGENTA
    p = icon_tile(lambda y: (0, 96 + y, 128 + y), clear)
    for dy in range(2):
        book(p, 8, 26 + dy * 6, MAROON)
    p.frame(7, 25, 40, 44, NAVY)
    p.disc(24, 13, 6, YELLOW)
    for k in range(8):
        a = 2 * math.pi * k / 8
        p.line(24, 13, round(24 + 10 * math.cos(a)), round(13 + 10 * math.sin(a)), YELLOW)
    return p, clear


def splash():
    s = Canvas(206, 73, NAVY)
    s.frame(0, 0, 205, 72, BLUE)
    for k in range(6):
        s.rect(8 + k * 6, 10 + k, 10 + k * 6, 62 - k, (0, 80 + 30 * k, 160))
    book(s, 60, 30, MAROON)
    # "FV" drawn with lines, large.
    for dx in range(3):
        s.line(110 + dx, 18, 110 + dx, 56, YELLOW)
        s.line(110, 18 + dx, 128, 18 + dx, YELLOW)
        s.line(110, 36 + dx, 124, 36 + dx, YELLOW)
        s.line(136 + dx, 18, 148 + dx, 56, YELLOW)
        s.line(160 + dx, 18, 148 + dx, 56, YELLOW)
    s.rect(8, 66, 197, 67, LIME)
    return s


def splash_file():
    """The splash.bmp the build puts beside the program (it replaces the
    built-in picture): 240 x 90, the book under a row of leaves."""
    s = Canvas(240, 90, (0, 64, 0))
    s.frame(0, 0, 239, 89, LIME)
    for k in range(9):
        s.disc(24 + k * 24, 22 + 6 * math.sin(k), 8, (0, 140 + 10 * (k % 3), 0))
        s.line(24 + k * 24, 14, 24 + k * 24, 30, GREEN)
    book(s, 104, 52, MAROON)
    s.rect(10, 78, 229, 80, YELLOW)
    return s


def glyph(kind):
    g = Canvas(24, 24, MAGENTA)
    if kind == 'home':
        for k in range(9):
            g.line(12 - k - 1, 3 + k, 12 + k, 3 + k, RED)
        g.rect(5, 12, 18, 20, YELLOW)
        g.rect(10, 15, 13, 20, MAROON)
    elif kind in ('back', 'forward'):
        d = -1 if kind == 'back' else 1
        cx = 12
        for k in range(8):
            x = cx - d * (7 - k) + d * 4
            g.line(x, 12 - k, x, 12 + k, GREEN)
        for y in range(9, 16):
            if d > 0:
                g.line(3, y, 12, y, GREEN)
            else:
                g.line(12, y, 20, y, GREEN)
    elif kind in ('find', 'findall'):
        g.disc(9, 9, 6.5, NAVY)
        g.disc(9, 9, 4.5, (200, 230, 255))
        for k in range(3):
            g.line(13 + k, 14, 20 + k, 21, NAVY)
        if kind == 'findall':
            g.rect(16, 2, 21, 8, WHITE)
            g.frame(16, 2, 21, 8, BLACK)
            g.rect(18, 4, 23, 10, WHITE)
            g.frame(18, 4, 23, 10, BLACK)
    elif kind == 'print':
        g.rect(6, 3, 17, 10, WHITE)
        g.frame(6, 3, 17, 10, BLACK)
        g.rect(2, 10, 21, 17, GRAY)
        g.frame(2, 10, 21, 17, BLACK)
        g.rect(6, 15, 17, 21, WHITE)
        g.frame(6, 15, 17, 21, BLACK)
        g.set(19, 12, LIME)
    return g


save(frame_strip([logo_frame(i) for i in range(17)]), 'logob.bmp')
save(splash(), 'splash_builtin.bmp')
save(splash_file(), 'splash.bmp')
for kind in ('home', 'back', 'forward', 'find', 'findall', 'print'):
    save(glyph(kind), 'tool_%s.bmp' % kind)
icon, clear = program_icon()
save_png(icon, 'fvviewer.png', clear)
