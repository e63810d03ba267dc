#!/usr/bin/env python3
"""Prints a PNG's size as WxH, then the colour of each pixel asked for as
#rrggbb, one a line.

Usage: png_colour.py FILE X Y [X Y ...]
"""
import sys

from PIL import Image


def main(argv):
    if len(argv) < 2 or len(argv) % 2 != 0:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with Image.open(argv[1]) as image:
        rgb = image.convert("RGB")
        print(f"{rgb.width}x{rgb.height}")
        coordinates = [int(value) for value in argv[2:]]
        for x, y in zip(coordinates[0::2], coordinates[1::2]):
            if not (0 <= x < rgb.width and 0 <= y < rgb.height):
                print("outside")
                continue
            print("#%02x%02x%02x" % rgb.getpixel((x, y)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
