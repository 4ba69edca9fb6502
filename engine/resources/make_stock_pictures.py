#!/usr/bin/env python3
"""Writes the engine's stock pictures as BMP files: the placeholder shown
when images are off (1002), the picture shown for a missing image (1001)
with its mask (1005, white = transparent) and the hand cursor for links
(1003, its lower-left colour transparent). Run it in this folder."""
import struct

# 16-colour palette (blue, green, red order is applied when writing).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
KEY = {'.': 15, 'k': 0, 'g': 8, 's': 7, 'r': 9, 'b': 12, 'G': 2, 'y': 11, 'c': 6, 'w': 15}


def bmp(rows, bits, palette):
    h, w = len(rows), len(rows[0])
    stride = ((w * bits + 31) // 32) * 4
    data = b''
    for row in reversed(rows):
        line = bytearray(stride)
        for x, v in enumerate(row):
            if bits == 4:
                line[x // 2] |= v << (4 if x % 2 == 0 else 0)
            else:
                if v:
                    line[x // 8] |= 0x80 >> (x % 8)
        data += bytes(line)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    head = b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(data), 2835, 2835, len(palette), 0)
    return head + info + table + data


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

with open('placeholder.bmp', 'wb') as f:
    f.write(bmp(art(PLACEHOLDER), 4, PALETTE))
with open('missing.bmp', 'wb') as f:
    f.write(bmp(art(MISSING), 4, PALETTE))
with open('missing_mask.bmp', 'wb') as f:
    f.write(bmp(mask_of(MISSING), 1, [(0, 0, 0), (255, 255, 255)]))
with open('hand.bmp', 'wb') as f:
    f.write(bmp(art(HAND), 4, PALETTE))
