#!/usr/bin/env python3
"""The fov or density columns of teleopt-calc, computed row by row in Python:
the csv module; fov's stored values rounded to 32 bits through struct, as the
program keeps them, density in doubles, as the program computes it. What bench/batch.sh times teleopt-calc against.

Usage: batch_reference.py fov|density IN.csv OUT.csv
"""
import csv
import math
import struct
import sys

F32 = struct.Struct("f")


def f32(x):
    """x rounded to a 32-bit float, as every stored value is."""
    return F32.unpack(F32.pack(x))[0]


def text(x):
    """Nine significant digits always read back to the same 32-bit value."""
    return "%.9g" % x


CLASSIC = {"1/3": (4.8, 3.6), "1/2": (6.4, 4.8), "2/3": (8.8, 6.6), "1": (12.7, 9.525)}
SENSORS = {}


def sensor(name):
    """Width, height and diagonal in mm, as the program's format rule gives them."""
    if name not in SENSORS:
        if name in CLASSIC:
            w, h = (f32(v) for v in CLASSIC[name])
            d = f32(math.hypot(w, h))
        else:
            n = f32(float(name[2:]))
            d = f32((18.0 if n > 2 else 16.0) / n)
            w, h = f32(d * (4 / 5)), f32(d * (3 / 5))
        SENSORS[name] = (w, h, d)
    return SENSORS[name]


def angle(size, lens):
    return f32(2 * math.atan(size / (2 * lens)) * (180 / math.pi))


LEVELS_2014 = [("monitor", 12.5), ("detect", 25), ("observe", 62.5), ("recognise", 125), ("identify", 250),
               ("inspect", 1000)]
LEVELS_2025 = [("overview", 20), ("outline", 40), ("discern", 80), ("perceive", 125), ("characterise", 250),
               ("validate", 500), ("scrutinise", 1500)]


def highest(levels, ppm):
    reached = ""
    for name, figure in levels:
        if ppm >= figure:
            reached = name
    return reached


def fov(row):
    w, h, d = sensor(row["format"])
    distance = f32(float(row["distance"]))
    lens = f32(float(row["lens"]))
    distance_mm = f32(1000 * distance)
    width_mm = f32(distance_mm * w / lens)
    height_mm = f32(distance_mm * h / lens)
    return [text(f32(width_mm / 1000)), text(f32(height_mm / 1000)), text(angle(w, lens)), text(angle(h, lens)),
            text(angle(d, lens))]


def sensor_double(name):
    """Width and height in mm as doubles, as the datasheet camera reads a named format."""
    if name in CLASSIC:
        return CLASSIC[name]
    n = float(name[2:])
    d = (18.0 if n > 2 else 16.0) / n
    return d * (4 / 5), d * (3 / 5)


def density(row):
    """In doubles, as the program computes what only it computes."""
    w, h = sensor_double(row["format"])
    across_px, up_px = (float(v) for v in row["resolution"].split("x"))
    lens = float(row["lens"])
    distance = float(row["distance"])
    aspect = across_px / up_px
    reading = "as given"
    if abs(aspect / (w / h) - 1) > 0.005:
        diagonal = math.hypot(w, h)
        across = math.hypot(aspect, 1.0)
        w, h = diagonal * aspect / across, diagonal / across
        reading = "aspect from resolution"
    width = distance * (w / lens)
    height = distance * h / lens
    ppm = across_px / (width * 1.0)
    # A lens without a datasheet angle is rectilinear: the edges have the centre's density.
    return [repr(w), repr(h), reading, repr(lens), repr(width), repr(height), repr(ppm), repr(ppm),
            highest(LEVELS_2014, ppm), highest(LEVELS_2025, ppm)]


COLUMNS = {
    "fov": ["field_width_m", "field_height_m", "angle_h_deg", "angle_v_deg", "angle_d_deg"],
    "density": ["sensor_width_mm", "sensor_height_mm", "sensor_reading", "focal_length_mm", "field_width_m",
                "field_height_m", "ppm", "ppm_edge", "level_2014", "level_2025"],
}


def main():
    command, source, target = sys.argv[1:4]
    compute = fov if command == "fov" else density
    with open(source, newline="") as inp, open(target, "w", newline="") as out:
        reader = csv.DictReader(inp)
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(reader.fieldnames + COLUMNS[command] + ["error"])
        for row in reader:
            writer.writerow(list(row.values()) + compute(row) + [""])


if __name__ == "__main__":
    main()
