#!/usr/bin/env python3
"""Writes the pictures and the sound of the sample publication.

    python3 tools/make-sample-media.py [DIR [VIDEO_DIR]]
        (default: samples/garden, and samples/video beside it)

Everything is drawn from formulas with the standard library only, so the
output is the same byte for byte on every run; the results are committed
and this script only needs to run again when a picture changes.

  images/sun.gif      32x32, 16 colours  (GIF89a)
  images/leaf.png     48x48, RGB         (PNG)
  images/garden.jpg   64x48, colour      (baseline JPEG)
  images/pot.bmp      32x32, 24-bit      (BMP)
  sounds/birds.wav    0.5 s, 8 kHz, 8-bit mono chirps (WAV)
and, in VIDEO_DIR, for the video links of other publications (the garden
publication itself holds no video):
  seedling.avi        32x24, 10 frames at 5 per second, uncompressed 32-bit (AVI)
"""

import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
from bmp_canvas import bmp_bytes, png_bytes, write_file  # noqa: E402


# --- pictures as functions of (x, y) -> (r, g, b) --------------------------

def sun(x, y):
    dx, dy = x - 15.5, y - 15.5
    d = math.hypot(dx, dy)
    if d < 8:
        return (255, 200, 0)
    angle = math.atan2(dy, dx)
    if d < 14 and math.cos(angle * 8) > 0.6:
        return (255, 150, 0)
    return (120, 180, 255)


def leaf(x, y):
    u, v = (x - 24) / 20.0, (y - 24) / 12.0
    rot_u = (u + v) / math.sqrt(2)
    rot_v = (v - u) / math.sqrt(2) * 1.6
    inside = rot_u * rot_u + rot_v * rot_v * 3 < 1
    if inside:
        vein = abs(rot_v) < 0.04
        shade = int(40 * (1 - rot_u))
        return (200, 230, 120) if vein else (30 + shade, 140 + shade, 40)
    return (250, 248, 235)


def garden(x, y):
    if y < 20:  # sky with a soft gradient
        return (110 + y * 3, 170 + y * 2, 240)
    hill = 24 + int(4 * math.sin(x / 7.0))
    if y < hill:
        return (70, 150, 60)
    row = (x // 8) % 2
    if y > 34 and (x % 8) in (3, 4):  # rows of plants
        return (40, 120 + 30 * row, 40)
    return (120 + (x * y) % 20, 85, 50)  # soil


def pot(x, y):
    if 8 <= y <= 28 and abs(x - 15.5) < 6 + (28 - y) * 0.25:
        return (190, 90, 50) if y > 11 else (160, 70, 40)
    if y < 8 and abs(x - 15.5) < 3 and y > 1:
        return (40, 140, 40)
    return (255, 255, 255)


def pixels(fn, w, h):
    return [[fn(x, y) for x in range(w)] for y in range(h)]


# --- GIF ---------------------------------------------------------------------
# Header "GIF89a", logical screen with a global colour table of 16 entries,
# one image descriptor and the image data: LZW codes packed low bit first in
# sub-blocks of at most 255 bytes. The codes here are never compressed: a
# clear code before every 14 literals keeps the table (and so the code
# width of 5 bits) from growing, which every decoder accepts.

def write_gif(path, rows):
    palette = []
    index_rows = []
    for row in rows:
        out = []
        for c in row:
            if c not in palette:
                palette.append(c)
            out.append(palette.index(c))
        index_rows.append(out)
    assert len(palette) <= 16
    palette += [(0, 0, 0)] * (16 - len(palette))
    h, w = len(rows), len(rows[0])
    min_size, clear, end = 4, 16, 17
    codes = []
    flat = [i for r in index_rows for i in r]
    for start in range(0, len(flat), 14):
        codes.append(clear)
        codes.extend(flat[start:start + 14])
    codes.append(end)
    data = bytearray()
    acc = bits = 0
    for code in codes:
        acc |= code << bits
        bits += 5
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF3, 0, 0)  # global table of 2^(3+1)
    for r, g, b in palette:
        out += bytes((r, g, b))
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, w, h, 0)
    out.append(min_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3b"
    with open(path, "wb") as f:
        f.write(out)


# --- JPEG --------------------------------------------------------------------
# Baseline JPEG, three components (Y, Cb, Cr) without subsampling. Each 8x8
# block is level-shifted, transformed with the two-dimensional DCT,
# divided by the quantisation table and written in zigzag order with
# Huffman codes: DC as the size category of the difference to the previous
# block's DC followed by its bits, AC as (run of zeros, size) symbols with
# 0x00 ending a block and 0xF0 standing for sixteen zeros. The Huffman
# tables are of our own choosing: every DC category has a 4-bit code and
# every AC symbol an 8-bit code, which is valid for any picture.

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]


def quant_table(step):
    return [min(255, step + (i % 8) + (i // 8)) for i in range(64)]


def dct_block(block):
    cos = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
    out = [0.0] * 64
    for v in range(8):
        for u in range(8):
            s = 0.0
            for y in range(8):
                for x in range(8):
                    s += block[y * 8 + x] * cos[u][x] * cos[v][y]
            cu = math.sqrt(0.5) if u == 0 else 1.0
            cv = math.sqrt(0.5) if v == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.acc = 0
        self.bits = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.bits += 1
            if self.bits == 8:
                self.data.append(self.acc)
                if self.acc == 0xFF:
                    self.data.append(0)  # byte stuffing
                self.acc = self.bits = 0

    def flush(self):
        while self.bits:
            self.put(1, 1)


def category(value):
    return 0 if value == 0 else abs(value).bit_length()


def value_bits(value, size):
    return value if value >= 0 else value + (1 << size) - 1


def write_jpeg(path, rows):
    h, w = len(rows), len(rows[0])
    assert w % 8 == 0 and h % 8 == 0
    planes = [[], [], []]
    for row in rows:
        for p in planes:
            p.append([])
        for r, g, b in row:
            planes[0][-1].append(0.299 * r + 0.587 * g + 0.114 * b)
            planes[1][-1].append(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2][-1].append(128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
    tables = [quant_table(4), quant_table(8)]
    dc_code = {s: (i, 4) for i, s in enumerate(DC_SYMBOLS)}
    ac_code = {s: (i, 8) for i, s in enumerate(AC_SYMBOLS)}
    bw = BitWriter()
    last_dc = [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                q = tables[0 if c == 0 else 1]
                block = [planes[c][by + y][bx + x] - 128 for y in range(8) for x in range(8)]
                coef = dct_block(block)
                zz = [int(round(coef[ZIGZAG[i]] / q[i])) for i in range(64)]
                diff = zz[0] - last_dc[c]
                last_dc[c] = zz[0]
                size = category(diff)
                bw.put(*dc_code[size])
                bw.put(value_bits(diff, size), size)
                run = 0
                for k in range(1, 64):
                    if zz[k] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bw.put(*ac_code[0xF0])
                        run -= 16
                    size = category(zz[k])
                    bw.put(*ac_code[(run << 4) | size])
                    bw.put(value_bits(zz[k], size), size)
                    run = 0
                if run:
                    bw.put(*ac_code[0x00])
    bw.flush()

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    def dht(cls_id, lengths_at, symbols):
        counts = [0] * 16
        counts[lengths_at - 1] = len(symbols)
        return bytes([cls_id]) + bytes(counts) + bytes(symbols)

    out = b"\xff\xd8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for i, q in enumerate(tables):
        out += segment(0xDB, bytes([i]) + bytes(q))  # zigzag order
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) +
                   bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    out += segment(0xC4, dht(0x00, 4, DC_SYMBOLS) + dht(0x10, 8, AC_SYMBOLS))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]))
    out += bytes(bw.data) + b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(out)


# --- WAV ---------------------------------------------------------------------

def write_wav(path):
    rate = 8000
    frames = bytearray()
    for i in range(rate // 2):
        t = i / rate
        phase = t % 0.125  # four chirps
        env = max(0.0, 1 - phase / 0.08)
        freq = 2000 + 12000 * phase
        v = env * math.sin(2 * math.pi * freq * phase)
        frames.append(128 + int(round(100 * v)))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(1)
        f.setframerate(rate)
        f.writeframes(bytes(frames))


def seedling(frame):
    """A green stem growing out of brown soil, one frame of ten."""
    def colour(x, y):
        if y >= 18:
            return (120, 72, 30)
        top = 17 - frame * 14 // 9
        if y >= top and 15 <= x <= 16:
            return (30, 150, 40)
        return (200, 230, 255)
    return colour


def write_avi(path, width, height, frames, fps):
    """An AVI file with one video stream of uncompressed bottom-up 32-bit
    frames (blue, green, red, then an opaque alpha byte), a chunk per frame,
    and the index that players seek with. 32-bit rather than 24-bit frames:
    the installed media back end shows 24-bit ones as coloured stripes."""
    row = width * 4
    size = row * height
    chunks = []
    for f in range(frames):
        rows = pixels(seedling(f), width, height)
        data = bytearray()
        for y in reversed(range(height)):
            line = bytearray()
            for (r, g, b) in rows[y]:
                line += bytes((b, g, r, 255))
            data += line + bytes(row - len(line))
        chunks.append(bytes(data))

    def chunk(fourcc, data):
        return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")

    def lst(kind, data):
        return chunk(b"LIST", kind + data)

    avih = struct.pack("<14I", 1000000 // fps, size * fps, 0, 0x10, frames, 0, 1, size,
                       width, height, 0, 0, 0, 0)
    strh = (b"vids" + b"DIB " + struct.pack("<IHHIIIIIIiI", 0, 0, 0, 0, 1, fps, 0, frames, size, -1, 0)
            + struct.pack("<4h", 0, 0, width, height))
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, size, 0, 0, 0, 0)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_data = b"".join(chunk(b"00db", c) for c in chunks)
    index = bytearray()
    offset = 4
    for c in chunks:
        index += b"00db" + struct.pack("<III", 0x10, offset, len(c))
        offset += 8 + len(c) + len(c) % 2
    body = b"AVI " + hdrl + lst(b"movi", movi_data) + chunk(b"idx1", bytes(index))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "samples", "garden")
    os.makedirs(os.path.join(root, "images"), exist_ok=True)
    os.makedirs(os.path.join(root, "sounds"), exist_ok=True)
    write_gif(os.path.join(root, "images", "sun.gif"), pixels(sun, 32, 32))
    write_file(os.path.join(root, "images", "leaf.png"), png_bytes(pixels(leaf, 48, 48)))
    write_jpeg(os.path.join(root, "images", "garden.jpg"), pixels(garden, 64, 48))
    write_file(os.path.join(root, "images", "pot.bmp"), bmp_bytes(pixels(pot, 32, 32), ppm=2835))
    write_wav(os.path.join(root, "sounds", "birds.wav"))
    video = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "..", "video")
    os.makedirs(video, exist_ok=True)
    write_avi(os.path.join(video, "seedling.avi"), 32, 24, 10, 5)


if __name__ == "__main__":
    main()
