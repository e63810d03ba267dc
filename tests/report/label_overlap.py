#!/usr/bin/python3
"""Checks SVG pictures for labels a reader cannot read: a label that
overlaps another label or a stroked line, that leaves the picture, or that
prints smaller than 7 pt when the picture fills the printed width given.

The text extents come from the DejaVu Sans font files (the picture's
font), through PIL, from the SVG's own coordinates: nothing of the writer's
own estimate is used.

Usage: label_overlap.py [--printed-width-mm MM] FILE.svg...
Exits 0 when every picture reads, 1 with one line a fault, 77 when PIL or
the fonts are missing."""
import argparse
import re
import sys
import xml.etree.ElementTree as ET

try:
    from PIL import ImageFont
except ImportError:
    print("SKIPPED: python3-pil is missing")
    sys.exit(77)

FONTS = {
    False: "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    True: "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}
NS = "{http://www.w3.org/2000/svg}"
POINT_MM = 25.4 / 72
cache = {}


def font(size, bold):
    key = (size, bold)
    if key not in cache:
        try:
            # Measured at 10 times the size, for sub-pixel extents.
            cache[key] = ImageFont.truetype(FONTS[bold], round(size * 10))
        except OSError:
            print("SKIPPED: the DejaVu Sans fonts are missing (Debian fonts-dejavu-core)")
            sys.exit(77)
    return cache[key]


def number(text, default=0.0):
    try:
        return float(text)
    except (TypeError, ValueError):
        return default


def walk(element, inherited):
    """Every element with the presentation attributes it inherits."""
    attributes = dict(inherited)
    for name in ("stroke", "font-size", "font-weight", "text-anchor", "stroke-width"):
        if element.get(name) is not None:
            attributes[name] = element.get(name)
    yield element, attributes
    for child in element:
        yield from walk(child, attributes)


def text_box(element, attributes):
    content = "".join(element.itertext())
    size = number(attributes.get("font-size"), 16)
    bold = attributes.get("font-weight") == "bold"
    f = font(size, bold)
    left, top, right, bottom = f.getbbox(content, anchor="ls")
    width = f.getlength(content) / 10
    x = number(element.get("x"))
    y = number(element.get("y"))
    anchor = attributes.get("text-anchor", "start")
    shift = {"start": 0, "middle": -width / 2, "end": -width}.get(anchor, 0)
    return content, size, (x + shift + left / 10, y + top / 10, x + shift + right / 10, y + bottom / 10)


def segments_of(element, attributes):
    tag = element.tag.replace(NS, "")
    stroke = attributes.get("stroke")
    if stroke in (None, "none"):
        return []
    width = number(attributes.get("stroke-width"), 1)
    if tag == "line":
        return [(number(element.get("x1")), number(element.get("y1")), number(element.get("x2")),
                 number(element.get("y2")), width)]
    points = []
    if tag in ("polygon", "polyline"):
        values = [float(v) for v in re.split(r"[\s,]+", element.get("points", "").strip()) if v]
        points = list(zip(values[0::2], values[1::2]))
    elif tag == "path":
        values = [float(v) for v in re.findall(r"-?[\d.]+", element.get("d", ""))]
        points = list(zip(values[0::2], values[1::2]))
    elif tag == "rect":
        x, y = number(element.get("x")), number(element.get("y"))
        w, h = number(element.get("width")), number(element.get("height"))
        points = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    if tag != "polyline" and len(points) > 2:
        points.append(points[0])
    return [(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])]


def crosses(segment, box):
    """Whether the stroke of a segment (butt ends, as drawn) meets the box."""
    x1, y1, x2, y2, width = segment
    length = ((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
    if length == 0:
        return False
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    nx, ny = -uy * width / 2, ux * width / 2
    stroke = [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)]
    corners = [(box[0], box[1]), (box[2], box[1]), (box[2], box[3]), (box[0], box[3])]
    # Separating axes: the box's two and the stroke's two.
    for ax, ay in ((1, 0), (0, 1), (ux, uy), (-uy, ux)):
        a = [px * ax + py * ay for px, py in stroke]
        b = [px * ax + py * ay for px, py in corners]
        if max(a) <= min(b) or max(b) <= min(a):
            return False
    return True


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check(path, printed_width_mm):
    faults = []
    root = ET.parse(path).getroot()
    view = [float(v) for v in root.get("viewBox", "0 0 0 0").split()]
    canvas = (view[0], view[1], view[0] + view[2], view[1] + view[3])
    texts, segments = [], []
    for element, attributes in walk(root, {}):
        tag = element.tag.replace(NS, "")
        if tag == "text":
            texts.append(text_box(element, attributes))
        else:
            segments.extend(segments_of(element, attributes))
    for content, size, box in texts:
        points = size * printed_width_mm / view[2] / POINT_MM
        if points < 7:
            faults.append(f"{path}: '{content}' prints at {points:.1f} pt")
        if box[0] < canvas[0] or box[1] < canvas[1] or box[2] > canvas[2] or box[3] > canvas[3]:
            faults.append(f"{path}: '{content}' leaves the picture")
        for segment in segments:
            if crosses(segment, box):
                faults.append(f"{path}: '{content}' crosses the line {segment[:4]}")
                break
    for i, (first, _, a) in enumerate(texts):
        for second, _, b in texts[i + 1:]:
            if overlap(a, b):
                faults.append(f"{path}: '{first}' overlaps '{second}'")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--printed-width-mm", type=float, default=186)
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()
    faults = []
    for path in arguments.files:
        faults.extend(check(path, arguments.printed_width_mm))
    for fault in faults:
        print(fault)
    print(f"{len(arguments.files)} pictures, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
