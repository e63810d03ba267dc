#!/usr/bin/env python3
"""Checks an SVG picture the way a reader sees it: well-formed XML, drawn by
rsvg-convert without a complaint, and the expected colour at sample points,
so a picture whose geometry is wrong fails.

Usage: check_svg.py FILE|- [X,Y=#RRGGBB ...] [--tolerance N]

X and Y are in pixels of the rendered picture (the SVG's own width and height)
from the top left corner. Transparent parts read as white, as on a page.
"""

import argparse
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def decode_png(data):
    """The pixel rows of an 8-bit, non-interlaced RGB or RGBA PNG, as rsvg-convert
    writes it, and the bytes a pixel takes."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position, compressed = 8, b""
    while position < len(data):
        (length,) = struct.unpack(">I", data[position:position + 4])
        kind = data[position + 4:position + 8]
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    pixel = 4 if colour == 6 else 3
    stride = width * pixel
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - pixel] if i >= pixel else 0
            up = previous[i]
            up_left = previous[i - pixel] if i >= pixel else 0
            row[i] = (row[i] + (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]) & 0xFF
        rows.append(row)
        previous = row
    return width, height, rows, pixel


def parse_point(text):
    place, colour = text.split("=")
    x, y = (int(round(float(part))) for part in place.split(","))
    colour = colour.lstrip("#")
    if len(colour) != 6:
        raise ValueError(f"colour {colour!r} is not #RRGGBB")
    return x, y, tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("svg")
    parser.add_argument("points", nargs="*", type=parse_point, metavar="X,Y=#RRGGBB")
    parser.add_argument("--tolerance", type=int, default=8, help="largest difference a channel may have")
    arguments = parser.parse_args()

    svg = sys.stdin.buffer.read() if arguments.svg == "-" else open(arguments.svg, "rb").read()
    failures = []
    try:
        root = ElementTree.fromstring(svg)
        if root.tag != "{http://www.w3.org/2000/svg}svg":
            failures.append(f"the root element is {root.tag}, not an svg element in the SVG namespace")
    except ElementTree.ParseError as error:
        print(f"FAIL: not well-formed XML: {error}", file=sys.stderr)
        return 1

    drawn = subprocess.run(["rsvg-convert", "--format=png", "--background-color=white"],
                           input=svg, capture_output=True, check=False)
    if drawn.returncode != 0 or drawn.stderr:
        failures.append(f"rsvg-convert: {drawn.stderr.decode(errors='replace').strip()}")
        width = height = 0
    else:
        width, height, rows, pixel = decode_png(drawn.stdout)

    for x, y, expected in arguments.points if width else []:
        if not (0 <= x < width and 0 <= y < height):
            failures.append(f"{x},{y} is outside the {width} x {height} picture")
            continue
        seen = tuple(rows[y][x * pixel:x * pixel + 3])
        if max(abs(a - b) for a, b in zip(seen, expected)) > arguments.tolerance:
            failures.append(f"{x},{y} is #{bytes(seen).hex()}, not #{bytes(expected).hex()}")

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
