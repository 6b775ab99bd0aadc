#!/usr/bin/env python3
"""Turns an xwd screen dump (ZPixmap, 24 or 32 bits a pixel, true colour) into
a PNG, optionally cut to a rectangle, without ImageMagick.
Usage: xwd_to_png.py IN.xwd OUT.png [X Y WIDTH HEIGHT]"""
import struct
import sys
import zlib


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def main():
    source, target = sys.argv[1], sys.argv[2]
    data = open(source, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_per_rgb, _entries,
     colours) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit('xwd_to_png: only 24/32-bit ZPixmap dumps')
    pixels = data[header_size + 12 * colours:]
    step = bits_per_pixel // 8
    order = 'little' if byte_order == 0 else 'big'
    masks = [shift_of(m) for m in (red_mask, green_mask, blue_mask)]
    x0, y0, w, h = 0, 0, width, height
    if len(sys.argv) == 7:
        x0, y0, w, h = (int(v) for v in sys.argv[3:7])
        x0, y0 = max(0, min(x0, width - 1)), max(0, min(y0, height - 1))
        w, h = min(w, width - x0), min(h, height - y0)
    raw = bytearray()
    for y in range(y0, y0 + h):
        raw.append(0)
        line = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(x0, x0 + w):
            value = int.from_bytes(line[x * step:(x + 1) * step], order)
            for shift, mask in masks:
                raw.append(((value >> shift) & mask) * 255 // max(mask, 1))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 6)) + chunk(b'IEND', b'')
    open(target, 'wb').write(png)


main()
