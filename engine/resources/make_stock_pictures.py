#!/usr/bin/env python3
"""Writes the engine's stock pictures as BMP files: the placeholder shown
when images are off (1002), the picture shown for a missing image (1001)
with its mask (1005, white = transparent) and the hand cursor for links
(1003, its lower-left colour transparent). Run it in this folder."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from bmp_canvas import bmp_bytes, write_file  # noqa: E402

# 16-colour palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
KEY = {'.': 15, 'k': 0, 'g': 8, 's': 7, 'r': 9, 'b': 12, 'G': 2, 'y': 11, 'c': 6, 'w': 15}


def art(lines):
    assert all(len(line) == len(lines[0]) for line in lines)
    return [[KEY[ch] for ch in line] for line in lines]


PLACEHOLDER = [
    "gggggggggggggggg",
    "gwwwwwwwwwwwwwwk",
    "gwbbbbbbbbbbbbsk",
    "gwbbbbbbbbbyybsk",
    "gwbbbbbbbbyyyysk",
    "gwbbbbbbbbyyyysk",
    "gwbbbbbbbbbyybsk",
    "gwbbbbGbbbbbbbsk",
    "gwbbbGGGbbbbbbsk",
    "gwbbGGGGGbbbGbsk",
    "gwbGGGGGGGbGGGsk",
    "gwGGGGGGGGGGGGsk",
    "gwGGGGGGGGGGGGsk",
    "gwsssssssssssssk",
    "gkkkkkkkkkkkkkkk",
    "................",
]

MISSING = [
    "kkkkkkkkkkk.....",
    "kwwwwwwwwwkk....",
    "kwwwwwwwwwksk...",
    "kwwwwwwwwwksskk.",
    "kwrwwwwwrwwkkkk.",
    "kwwrwwwrwwwwwwk.",
    "kwwwrwrwwwwwwwk.",
    "kwwwwrwwwwwwwwk.",
    "kwwwrwrwwwwwwwk.",
    "kwwrwwwrwwwwwwk.",
    "kwrwwwwwrwwwwwk.",
    "kwwwwwwwwwwwwwk.",
    "kwwwwwwwwwwwwwk.",
    "kwwwwwwwwwwwwwk.",
    "kkkkkkkkkkkkkkk.",
    "................",
]


def mask_of(lines):
    # 1 (white) where the picture has no pixels.
    return [[1 if ch == '.' else 0 for ch in line] for line in lines]


HAND = [
    "cccccckkcccccccc",
    "cccccckwkccccccc",
    "cccccckwkccccccc",
    "cccccckwkccccccc",
    "cccccckwkkkccccc",
    "cccccckwkwkkkccc",
    "cccccckwkwkwkkcc",
    "cckkcckwwwwwkwkc",
    "ckwwkckwwwwwwwkc",
    "ckwwwkwwwwwwwwkc",
    "cckwwwwwwwwwwwkc",
    "ccckwwwwwwwwwwkc",
    "ccckwwwwwwwwwkcc",
    "cccckwwwwwwwwkcc",
    "ccccckwwwwwwkccc",
    "cccccckkkkkkkccc",
]

write_file('placeholder.bmp', bmp_bytes(art(PLACEHOLDER), 4, PALETTE, 2835))
write_file('missing.bmp', bmp_bytes(art(MISSING), 4, PALETTE, 2835))
write_file('missing_mask.bmp', bmp_bytes(mask_of(MISSING), 1, [(0, 0, 0), (255, 255, 255)], 2835))
write_file('hand.bmp', bmp_bytes(art(HAND), 4, PALETTE, 2835))
