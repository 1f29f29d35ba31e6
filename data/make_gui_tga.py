#!/usr/bin/env python3
"""Writes gui.tga, the widgets' theme image: a 128 by 128 run-length-encoded
32-bit TGA (image type 10).

The marks sit in 32 by 32 cells whose texture rectangles (s0 t0 s1 t1) are
the five lines of gui.cfg:
    option box   0    0    0.25 0.25
    option dot   0.25 0    0.5  0.25
    check box    0.5  0    0.75 0.25
    check tick   0.75 0    1    0.25
    slider knob  0    0.25 0.25 0.5
Texture coordinate t = 0 is the first row of the file (the bottom row of a
TGA without the top-origin flag). The rest of the image is a soft
diagonal grain that image buttons show as their face.

Run: python3 make_gui_tga.py [output]   (default: gui.tga beside this script)
"""
import math
import os
import struct
import sys

SIZE = 128
CELL = 32


def ring(x, y, radius, width):
    d = math.hypot(x, y)
    return max(0.0, min(1.0, width / 2 + 0.5 - abs(d - radius)))


def disc(x, y, radius):
    return max(0.0, min(1.0, radius + 0.5 - math.hypot(x, y)))


def square_outline(x, y, half, width):
    d = max(abs(x), abs(y))
    return max(0.0, min(1.0, width / 2 + 0.5 - abs(d - half)))


def segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    d = math.hypot(x - (ax + t * dx), y - (ay + t * dy))
    return max(0.0, min(1.0, width / 2 + 0.5 - d))


def rounded_square(x, y, half, corner):
    qx, qy = max(abs(x) - half + corner, 0.0), max(abs(y) - half + corner, 0.0)
    return max(0.0, min(1.0, corner + 0.5 - math.hypot(qx, qy)))


def mark(cell, x, y):
    """Coverage (0..1) of the mark in cell at (x, y) relative to the cell centre, y up."""
    if cell == (0, 0):
        return ring(x, y, 12, 3)
    if cell == (1, 0):
        return disc(x, y, 7)
    if cell == (2, 0):
        return square_outline(x, y, 12, 3)
    if cell == (3, 0):
        return max(segment(x, y, -9, 1, -3, -7, 4), segment(x, y, -3, -7, 10, 9, 4))
    if cell == (0, 1):
        return rounded_square(x, y, 11, 5)
    return None


def pixel(px, py):
    """RGBA bytes of the texel in column px and row py (row 0 is t = 0)."""
    cell = (px // CELL, py // CELL)
    x = px % CELL - CELL / 2 + 0.5
    y = py % CELL - CELL / 2 + 0.5
    coverage = mark(cell, x, y)
    if coverage is not None:
        return (255, 255, 255, int(round(coverage * 255)))
    grain = 200 + int(40 * (0.5 + 0.5 * math.sin((px + py) * 0.35)))
    return (grain, grain, grain, 255)


def encode(pixels):
    """Run-length packets over the pixel list (BGRA values)."""
    out = bytearray()
    i = 0
    n = len(pixels)
    while i < n:
        run = 1
        while i + run < n and run < 128 and pixels[i + run] == pixels[i]:
            run += 1
        if run > 1:
            out.append(0x80 | (run - 1))
            out += pixels[i]
            i += run
            continue
        raw = 1
        while i + raw < n and raw < 128 and (i + raw + 1 >= n or pixels[i + raw] != pixels[i + raw + 1]):
            raw += 1
        out.append(raw - 1)
        for p in pixels[i:i + raw]:
            out += p
        i += raw
    return out


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "gui.tga")
    pixels = []
    for py in range(SIZE):
        for px in range(SIZE):
            r, g, b, a = pixel(px, py)
            pixels.append(bytes((b, g, r, a)))
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8)
    with open(path, "wb") as f:
        f.write(header + bytes(encode(pixels)))


if __name__ == "__main__":
    main()
