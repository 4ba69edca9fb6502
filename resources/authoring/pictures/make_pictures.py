#!/usr/bin/env python3
"""Writes the authoring program's pictures as 24-bit BMP files: the toolbar
logo strip of a new publication (LOGOB, 17 frames 41 pixels wide), the
splash window's animation strip (17 frames of 41 x 41), the alignment glyphs
of the header and footer buttons, the main window's tool button glyphs and
the about box picture, the pictures of the wizard's pages, the help window's
button glyphs, the start-up chooser's picture and the help pages' logo
(written into resources/help), and the program's 48 x 48 icon (folivane.png,
for its menu entry). Run it in this folder."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from bmp_canvas import *  # noqa: E402,F401,F403  colours, Canvas, save


def leaf(c, cx, cy, size, angle, colour, vein):
    """A leaf: two arcs around its mid rib, turned by angle (radians)."""
    ca, sa = math.cos(angle), math.sin(angle)
    for y in range(c.h):
        for x in range(c.w):
            u = ((x - cx) * ca + (y - cy) * sa) / size      # along the rib
            v = (-(x - cx) * sa + (y - cy) * ca) / size     # across it
            if -1 <= u <= 1 and abs(v) <= 0.45 * (1 - u * u):
                c.set(x, y, colour)
    for i in range(-size, size + 1):
        c.set(round(cx + i * ca), round(cy + i * sa), vein)


def logo_frame(i):
    f = Canvas(41, 41, NAVY)
    f.frame(0, 0, 40, 40, BLUE)
    # An open book at the bottom, a leaf above it that turns as it falls.
    f.rect(5, 28, 19, 35, WHITE)
    f.rect(21, 28, 35, 35, WHITE)
    f.line(20, 27, 20, 36, GRAY)
    for y in (30, 32, 34):
        f.line(7, y, 17, y, GRAY)
        f.line(23, y, 33, y, GRAY)
    angle = 2 * math.pi * i / 17
    leaf(f, 20, 6 + round(14 * i / 16), 9, angle, LIME, GREEN)
    return f


def splash_frame(i):
    f = Canvas(41, 41, FACE)
    for k in range(12):
        a = 2 * math.pi * k / 12 - math.pi / 2
        step = (k - round(i * 12 / 17)) % 12
        shade = min(200, 60 + step * 14)
        f.disc(20 + 14 * math.cos(a), 20 + 14 * math.sin(a), 3.2, (0, shade // 2, shade) if step else BLUE)
    leaf(f, 20, 20, 7, -math.pi / 4, GREEN, OLIVE)
    return f


def align_glyph(kind):
    g = Canvas(20, 16, FACE)
    for row, width in enumerate((16, 10, 14, 8, 16, 12)):
        y = 2 + row * 2
        x0 = {'left': 2, 'center': 2 + (16 - width) // 2, 'right': 18 - width}[kind]
        g.line(x0, y, x0 + width - 1, y, BLACK)
    return g


def glyph(kind):
    g = Canvas(24, 24, FACE)
    if kind in ('new', 'wizard'):
        g.rect(5, 2, 17, 21, WHITE)
        g.frame(5, 2, 17, 21, BLACK)
        g.rect(14, 2, 17, 5, FACE)
        g.line(14, 2, 17, 5, BLACK)
        g.line(14, 2, 14, 5, BLACK)
        g.line(14, 5, 17, 5, BLACK)
        for y in (8, 11, 14, 17):
            g.line(7, y, 15, y, GRAY)
        if kind == 'wizard':
            g.line(10, 22, 20, 12, MAROON)
            g.line(11, 22, 21, 12, MAROON)
            for dx, dy in ((0, -3), (0, 3), (-3, 0), (3, 0), (-2, -2), (2, 2), (-2, 2), (2, -2)):
                g.line(20, 9, 20 + dx, 9 + dy, YELLOW)
            g.set(20, 9, RED)
    elif kind == 'open':
        g.rect(2, 6, 10, 8, OLIVE)
        g.rect(2, 8, 20, 19, YELLOW)
        g.frame(2, 8, 20, 19, OLIVE)
        g.line(5, 12, 22, 12, OLIVE)
    elif kind == 'save':
        g.rect(3, 3, 20, 20, NAVY)
        g.rect(6, 3, 17, 10, WHITE)
        g.rect(7, 14, 16, 20, GRAY)
        g.rect(13, 15, 15, 19, NAVY)
    elif kind == 'compile':
        # Pages going into a box.
        g.rect(3, 2, 11, 12, WHITE)
        g.frame(3, 2, 11, 12, BLACK)
        g.rect(7, 5, 15, 15, WHITE)
        g.frame(7, 5, 15, 15, BLACK)
        g.rect(4, 16, 21, 22, MAROON)
        g.frame(4, 16, 21, 22, BLACK)
        g.line(18, 4, 18, 13, GREEN)
        g.line(15, 10, 18, 13, GREEN)
        g.line(21, 10, 18, 13, GREEN)
    elif kind == 'setup':
        for k, y in enumerate((14, 9, 4)):
            g.rect(4 + k, y, 19 + k, y + 6, (TEAL, NAVY, BLUE)[k])
            g.frame(4 + k, y, 19 + k, y + 6, BLACK)
            g.rect(8 + k, y + 1, 15 + k, y + 3, WHITE)
    elif kind == 'help':
        g.disc(11.5, 11.5, 10, BLUE)
        for x, y in ((9, 6), (10, 5), (11, 5), (12, 5), (13, 5), (14, 6), (14, 7), (14, 8), (13, 9), (12, 10),
                     (12, 11), (12, 12), (12, 13)):
            g.rect(x - 1, y, x, y + 1, WHITE)
        g.rect(11, 16, 12, 17, WHITE)
    return g


def about_picture():
    p = Canvas(96, 96, WHITE)
    p.rect(10, 60, 45, 84, (240, 240, 224))
    p.rect(50, 60, 85, 84, (240, 240, 224))
    p.frame(10, 60, 45, 84, GRAY)
    p.frame(50, 60, 85, 84, GRAY)
    p.rect(46, 58, 49, 86, NAVY)
    for y in range(64, 82, 4):
        p.line(14, y, 41, y, GRAY)
        p.line(54, y, 81, y, GRAY)
    leaf(p, 48, 30, 24, -math.pi / 5, GREEN, OLIVE)
    return p


def button_picture(inner, w=44, h=36):
    """A raised button with a glyph in its middle, as the wizard's pages show
    the buttons they talk about."""
    b = Canvas(w, h, FACE)
    b.line(0, 0, w - 1, 0, WHITE)
    b.line(0, 0, 0, h - 1, WHITE)
    b.line(w - 1, 0, w - 1, h - 1, BLACK)
    b.line(0, h - 1, w - 1, h - 1, BLACK)
    b.line(w - 2, 1, w - 2, h - 2, GRAY)
    b.line(1, h - 2, w - 2, h - 2, GRAY)
    b.blit(inner, (w - inner.w) // 2, (h - inner.h) // 2)
    return b


def remove_glyph():
    g = glyph('new')
    for d in range(-1, 2):
        g.line(6 + d, 6, 18 + d, 20, RED)
        g.line(18 + d, 6, 6 + d, 20, RED)
    return g


def help_button_glyph(kind):
    g = Canvas(16, 16, FACE)
    if kind == 'back':
        g.rect(7, 6, 14, 9, GREEN)
        for i in range(6):
            g.line(7 - i, 7 - i + 0, 7 - i, 8 + i - 0, GREEN)
    elif kind == 'print':
        g.rect(4, 1, 11, 6, WHITE)
        g.frame(4, 1, 11, 6, BLACK)
        g.rect(1, 6, 14, 12, GRAY)
        g.frame(1, 6, 14, 12, BLACK)
        g.rect(4, 10, 11, 15, WHITE)
        g.frame(4, 10, 11, 15, BLACK)
        g.set(12, 8, LIME)
    elif kind == 'close':
        g.rect(3, 1, 12, 14, MAROON)
        g.frame(3, 1, 12, 14, BLACK)
        g.rect(5, 3, 10, 12, (160, 82, 45))
        g.set(9, 8, YELLOW)
    return g


def chooser_picture():
    p = Canvas(120, 150, NAVY)
    for y in range(150):
        shade = 60 + y // 2
        p.line(0, y, 119, y, (0, 0, min(255, shade)))
    p.rect(14, 92, 57, 122, (240, 240, 224))
    p.rect(62, 92, 105, 122, (240, 240, 224))
    p.frame(14, 92, 57, 122, GRAY)
    p.frame(62, 92, 105, 122, GRAY)
    p.rect(58, 90, 61, 124, MAROON)
    for y in range(97, 120, 4):
        p.line(18, y, 53, y, GRAY)
        p.line(66, y, 101, y, GRAY)
    leaf(p, 60, 48, 30, -math.pi / 5, LIME, GREEN)
    return p


def program_icon():
    """The open book under a falling leaf, on a navy tile with round corners
    (the corners are left clear)."""
    clear = MAGENTA
    p = icon_tile(lambda y: (0, 0, 96 + y * 2), clear)
    p.rect(6, 30, 22, 40, (240, 240, 224))
    p.rect(25, 30, 41, 40, (240, 240, 224))
    p.rect(23, 29, 24, 41, MAROON)
    for y in (33, 36, 39):
        p.line(8, y, 20, y, GRAY)
        p.line(27, y, 39, y, GRAY)
    leaf(p, 24, 15, 12, -math.pi / 5, LIME, GREEN)
    return p, clear


def help_logo():
    p = Canvas(32, 32, WHITE)
    p.rect(3, 19, 14, 28, (240, 240, 224))
    p.rect(17, 19, 28, 28, (240, 240, 224))
    p.frame(3, 19, 14, 28, GRAY)
    p.frame(17, 19, 28, 28, GRAY)
    p.rect(15, 18, 16, 29, NAVY)
    leaf(p, 16, 9, 8, -math.pi / 5, GREEN, OLIVE)
    return p


save(frame_strip([logo_frame(i) for i in range(17)]), 'logob.bmp')
save(frame_strip([splash_frame(i) for i in range(17)]), 'splash_strip.bmp')
for kind in ('left', 'center', 'right'):
    save(align_glyph(kind), 'align_%s.bmp' % kind)
for kind in ('wizard', 'new', 'open', 'save', 'compile', 'setup', 'help'):
    save(glyph(kind), 'tool_%s.bmp' % kind)
save(about_picture(), 'about.bmp')
save(button_picture(glyph('new')), 'wizard_new.bmp')
save(button_picture(remove_glyph(), 32, 32), 'wizard_excbtn.bmp')
save(button_picture(align_glyph('center'), 28, 24), 'wizard_albut.bmp')
save(button_picture(glyph('compile')), 'wizard_compile.bmp')
save(button_picture(glyph('setup')), 'wizard_setup.bmp')
for kind in ('back', 'print', 'close'):
    save(help_button_glyph(kind), 'help_%s.bmp' % kind)
save(chooser_picture(), 'chooser.bmp')
save(help_logo(), '../../help/folivane.bmp')
icon, clear = program_icon()
save_png(icon, 'folivane.png', clear)
