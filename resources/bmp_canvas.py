"""Drawing small pictures from code and writing them as BMP and PNG files:
the colours, a canvas of RGB pixels with lines, rectangles and discs, and
the one BMP and PNG writer of every picture script (the pictures of both
programs, the engine's stock pictures, the sample publication's pictures).
Rows are lists of (r, g, b) colours, the top row first."""
import struct
import zlib

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
GREEN = (0, 128, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)
GRAY = (128, 128, 128)
RED = (255, 0, 0)
MAROON = (128, 0, 0)
TEAL = (0, 128, 128)
MAGENTA = (255, 0, 255)


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])


def frame_strip(frames, size=41):
    """The frames side by side in one picture, as the animation controls play them."""
    s = Canvas(size * len(frames), size, BLACK)
    for i, fr in enumerate(frames):
        s.blit(fr, size * i, 0)
    return s


def icon_tile(colour_of_row, clear=MAGENTA):
    """A 48 x 48 program icon's tile with round corners, each row in the colour
    colour_of_row(y); the corners are left in the colour clear."""
    p = Canvas(48, 48, clear)
    for y in range(48):
        for x in range(48):
            dx, dy = max(0, abs(x - 23.5) - 18), max(0, abs(y - 23.5) - 18)
            if dx * dx + dy * dy <= 36:
                p.set(x, y, colour_of_row(y))
    return p


def bmp_bytes(rows, bits=24, palette=(), ppm=3780):
    """A BMP file: 24-bit colours, or with a palette 1- or 4-bit indexes into
    it; ppm is the resolution in pixels per metre."""
    h, w = len(rows), len(rows[0])
    stride = ((w * bits + 31) // 32) * 4
    data = b''
    for row in reversed(rows):
        line = bytearray(stride)
        if bits == 24:
            for x, (r, g, b) in enumerate(row):
                line[3 * x:3 * x + 3] = bytes((b, g, r))
        else:
            per_byte = 8 // bits
            for x, v in enumerate(row):
                line[x // per_byte] |= v << (8 - bits * (x % per_byte + 1))
        data += bytes(line)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(data), ppm, ppm, len(palette), 0)
    return header + info + table + data


def png_bytes(rows, transparent=None):
    """A PNG file: 8-bit RGB, or RGBA with the pixels of the colour
    transparent left clear when one is given."""
    h, w = len(rows), len(rows[0])
    raw = b''
    for row in rows:
        if transparent is None:
            raw += b'\0' + b''.join(struct.pack('>BBB', r, g, b) for r, g, b in row)
        else:
            raw += b'\0' + b''.join(struct.pack('>BBBB', r, g, b, 0 if (r, g, b) == transparent else 255)
                                    for r, g, b in row)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    head = struct.pack('>IIBBBBB', w, h, 8, 2 if transparent is None else 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def write_file(name, data):
    with open(name, 'wb') as f:
        f.write(data)


def save(canvas, name):
    """The canvas as a 24-bit BMP file."""
    write_file(name, bmp_bytes(canvas.px))


def save_png(canvas, name, transparent):
    """The canvas as an RGBA PNG file; pixels of the colour transparent are
    left clear."""
    write_file(name, png_bytes(canvas.px, transparent))
