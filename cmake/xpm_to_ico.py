#!/usr/bin/python3
"""Writes the program's XPM icon as a Windows icon file: one 16 x 16 image in 16 colours
(4 bits a pixel, with its transparency mask), the picture the window shows on Linux; then
every image of LARGER.ico, if given, as it is.

    xpm_to_ico.py ICON.xpm OUTPUT.ico [LARGER.ico]
"""

import re
import struct
import sys


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path).read())
    width, height, count, per_pixel = map(int, rows[0].split()[:4])
    colours = {}
    for row in rows[1:1 + count]:
        key, value = row[:per_pixel], row[per_pixel:].split()[-1]
        colours[key] = None if value.lower() == "none" else int(value.lstrip("#"), 16)
    pixels = [[colours[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)]
              for row in rows[1 + count:1 + count + height]]
    return width, height, pixels


def bitmap(width, height, pixels):
    palette = sorted({p for row in pixels for p in row if p is not None})
    if len(palette) > 16:
        raise SystemExit("more than 16 colours")
    palette += [0] * (16 - len(palette))
    index = {colour: i for i, colour in enumerate(palette)}
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom-up, as bitmaps are
        nibbles = [index[p] if p is not None else 0 for p in row]
        xor = bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, width, 2))
        xor_rows.append(xor + b"\0" * (-len(xor) % 4))
        bits = 0
        for x, p in enumerate(row):
            bits |= (p is None) << (31 - x)
        and_rows.append(struct.pack(">I", bits))
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    colours = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in palette)
    image = header + colours + b"".join(xor_rows) + b"".join(and_rows)
    return struct.pack("<BBBBHH", width, height, 16, 0, 1, 4), image


def images_of(path):
    """Each image of an icon file: its directory entry without size and place, and its bytes."""
    data = open(path, "rb").read()
    _, kind, count = struct.unpack_from("<HHH", data)
    if kind != 1:
        raise SystemExit(f"{path} is not an icon file")
    images = []
    for i in range(count):
        entry = data[6 + 16 * i:6 + 16 * (i + 1)]
        size, offset = struct.unpack_from("<II", entry, 8)
        images.append((entry[:8], data[offset:offset + size]))
    return images


def icon_file(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for entry, image in images:
        directory += entry + struct.pack("<II", len(image), offset)
        offset += len(image)
    return directory + b"".join(image for _, image in images)


if __name__ == "__main__":
    images = [bitmap(*read_xpm(sys.argv[1]))]
    if len(sys.argv) > 3:
        images += images_of(sys.argv[3])
    with open(sys.argv[2], "wb") as out:
        out.write(icon_file(images))
