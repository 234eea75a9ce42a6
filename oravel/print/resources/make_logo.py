#!/usr/bin/env python3
"""Draws the maker's logo printed in the chart title block: Kestavo.bmp.

An 8-bit BMP of 160 x 80 pixels: a compass star in a ring beside three
waves. Run it again to remake the checked-in file:
    python3 make_logo.py Kestavo.bmp
"""
import math
import struct
import sys

WIDTH, HEIGHT = 160, 80
PALETTE = [
    (255, 255, 255),  # 0 white
    (0, 40, 104),     # 1 navy
    (0, 120, 190),    # 2 sea blue
    (200, 30, 40),    # 3 red
    (230, 180, 40),   # 4 gold
]


def draw():
    px = [[0] * WIDTH for _ in range(HEIGHT)]
    cx, cy, r = 40, 40, 34
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            if r - 4 <= d <= r:
                px[y][x] = 1
    # A four-pointed star: red north point, navy others.
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dx, dy = x - cx, y - cy
            ax, ay = abs(dx), abs(dy)
            if ay <= 28 and ax <= (28 - ay) / 4:
                px[y][x] = 3 if dy < 0 else 1
            elif ax <= 28 and ay <= (28 - ax) / 4:
                px[y][x] = 1
    for y in range(cy - 3, cy + 4):
        for x in range(cx - 3, cx + 4):
            if math.hypot(x - cx, y - cy) <= 3:
                px[y][x] = 4
    # Three waves.
    for i, base in enumerate((22, 40, 58)):
        for x in range(84, 156):
            yc = base + 5 * math.sin((x - 84) / 72 * 4 * math.pi + i)
            for y in range(int(yc) - 2, int(yc) + 3):
                if 0 <= y < HEIGHT:
                    px[y][x] = 2
    return px


def write_bmp(path, px):
    row = (WIDTH + 3) & ~3
    colours = 256
    offset = 14 + 40 + 4 * colours
    size = offset + row * HEIGHT
    out = bytearray()
    out += b"BM" + struct.pack("<IHHI", size, 0, 0, offset)
    out += struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, row * HEIGHT, 3780, 3780,
                       colours, len(PALETTE))
    for i in range(colours):
        r, g, b = PALETTE[i] if i < len(PALETTE) else (0, 0, 0)
        out += bytes((b, g, r, 0))
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        line = bytes(px[y]) + bytes(row - WIDTH)
        out += line
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_bmp(sys.argv[1] if len(sys.argv) > 1 else "Kestavo.bmp", draw())
