#!/usr/bin/env python3
"""Draws the program icon, a two-card flip clock face, into assets/icons/tavlen.ico.

Pure Python (zlib only): each size is drawn with 4x4 supersampling, stored as a
PNG and the PNGs are packed into one .ico (PNG entries, Windows Vista and later).
Usage: tools/assets/make_icon.py [out.ico]
"""
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
BACK = (0x21, 0x96, 0xF3)      # the tile
CARD = (0x1C, 0x1F, 0x26)      # the flip cards
DIGIT = (0xF2, 0xF2, 0xF2)     # the digits' bars
SEAM = (0x0B, 0x0C, 0x10)      # the hinge across the cards


def rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def shade(u, v):
    """Colour and coverage at the unit-square point (u, v)."""
    if not rounded(u, v, 0.02, 0.02, 0.98, 0.98, 0.2):
        return None
    for left in (0.12, 0.52):
        right = left + 0.36
        if rounded(u, v, left, 0.2, right, 0.8, 0.06):
            if abs(v - 0.5) < 0.018:
                return SEAM
            # A "1" on the left card, a "2" on the right one.
            w = 0.05
            mid = (left + right) / 2
            if left < 0.5 and abs(u - mid) < w / 2 and 0.3 < v < 0.7:
                return DIGIT
            if left > 0.5 and (
                (abs(v - 0.31) < w / 2 and abs(u - mid) < 0.1)
                or (abs(v - 0.69) < w / 2 and abs(u - mid) < 0.1)
                or (abs(v - 0.45) < w / 2 and abs(u - mid) < 0.1)
                or (abs(u - (mid + 0.1)) < w / 2 and 0.31 < v < 0.45)
                or (abs(u - (mid - 0.1)) < w / 2 and 0.45 < v < 0.69)
            ):
                return DIGIT
            return CARD
    return BACK


def render(size):
    ss = 4
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    c = shade((x + (sx + 0.5) / ss) / size, (y + (sy + 0.5) / ss) / size)
                    if c:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = acc[3]
            if n:
                row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (ss * ss)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return out + body


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "icons", "tavlen.ico")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(ico([(s, render(s)) for s in SIZES]))
    print(target)


if __name__ == "__main__":
    main()
