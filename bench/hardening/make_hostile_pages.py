#!/usr/bin/env python3
"""Writes the pages the engine's memory limits are measured on, into DIR:

  pictures.htm   twelve 55-byte BMPs declaring 8192 x 8192 pixels and four
                 small GIFs declaring 4096 x 4096 with several frames, each
                 shown at 10 x 10
  paragraphs.htm 2,000,000 paragraphs "<p>x" (about 8 MB)
  ruled.htm      20,000 elements named by an id, then a PRE of 40,000 rules
                 (about 0.5 MB)
  anchors.htm    100,000 elements named by ids in no order (about 1.8 MB)

Measure with: /usr/bin/time -v build/bin/htmlrender DIR/PAGE --time
"""
import random
import struct
import sys


def bmp(width, height):
    # File header, info header (24 bits per pixel) and one byte of data.
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    data = b'\x00'
    head = b'BM' + struct.pack('<IHHI', 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + data


def gif(width, height, frames):
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', width, height, 0x80, 0, 0)  # global table of 2 colours
    out += b'\x00\x00\x00\xff\xff\xff'
    out += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'
    for i in range(frames):
        out += b'\x21\xf9\x04\x00\x0a\x00\x00\x00'  # graphic control: 1/10 s
        out += b'\x2c' + struct.pack('<HHHHB', 0, 0, width, height, 0)
        # Minimum code size 2; the codes 4 (clear) and 5 (end) only: the
        # decoder fills the frame from nothing.
        out += b'\x02\x01\x2c\x00'
    out += b'\x3b'
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    d = sys.argv[1]
    page = ['<html><body>']
    for i in range(12):
        with open(f'{d}/big{i}.bmp', 'wb') as f:
            f.write(bmp(8192, 8192))
        page.append(f'<img src="big{i}.bmp" width=10 height=10>')
    for i in range(4):
        with open(f'{d}/big{i}.gif', 'wb') as f:
            f.write(gif(4096, 4096, 8))
        page.append(f'<img src="big{i}.gif" width=10 height=10>')
    page.append('</body></html>')
    with open(f'{d}/pictures.htm', 'w') as f:
        f.write('\n'.join(page))
    with open(f'{d}/paragraphs.htm', 'w') as f:
        f.write('<p>x' * 2000000)
    with open(f'{d}/ruled.htm', 'w') as f:
        f.write('<body>' + ''.join(f'<b id=a{i}>x</b>' for i in range(20000)))
        f.write('<pre>' + '<hr>' * 40000 + '</pre>')
    names = [f'z{i}' for i in range(100000)]
    random.Random(1).shuffle(names)
    with open(f'{d}/anchors.htm', 'w') as f:
        f.write('<body>' + ''.join(f'<b id={n}>x</b>' for n in names))


if __name__ == '__main__':
    main()
