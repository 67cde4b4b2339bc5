#!/usr/bin/env python3
"""Draws the window emblem: a 128 x 128 RGBA mosaic of coloured tiles, written as a
non-interlaced 8-bit PNG with the standard library only, so the output is reproducible."""
import struct
import sys
import zlib

SIZE = 128
TILES = 8                      # 8 x 8 tiles of 16 px
GAP = 2                        # transparent grout between tiles
PALETTE = [
    (0xE5, 0x39, 0x35), (0xFB, 0x8C, 0x00), (0xFD, 0xD8, 0x35), (0x43, 0xA0, 0x47),
    (0x1E, 0x88, 0xE5), (0x39, 0x49, 0xAB), (0x8E, 0x24, 0xAA), (0x00, 0x89, 0x7B),
]


def tile_colour(tx, ty):
    # A diagonal pattern keeps neighbouring tiles distinct.
    return PALETTE[(tx * 3 + ty * 5 + (tx * ty) % 3) % len(PALETTE)]


def pixel(x, y):
    step = SIZE // TILES
    tx, ty = x // step, y // step
    ix, iy = x % step, y % step
    if ix < GAP // 2 or iy < GAP // 2 or ix >= step - GAP // 2 or iy >= step - GAP // 2:
        return (0, 0, 0, 0)
    # Round the outer corners of the whole emblem.
    cx, cy = min(x, SIZE - 1 - x), min(y, SIZE - 1 - y)
    if cx < 12 and cy < 12 and (12 - cx) ** 2 + (12 - cy) ** 2 > 144:
        return (0, 0, 0, 0)
    r, g, b = tile_colour(tx, ty)
    shade = 1.0 - 0.25 * (ix + iy) / (2 * step)   # light from the top left
    return (int(r * shade), int(g * shade), int(b * shade), 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png():
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # filter: none
        for x in range(SIZE):
            rows.extend(pixel(x, y))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/UI/mosaique.png"
    with open(out, "wb") as f:
        f.write(png())
