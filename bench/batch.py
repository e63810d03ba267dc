#!/usr/bin/env python3
"""The batch benchmark: a million fov rows and a million density rows, CSV in
and CSV out, through teleopt-calc and through batch_reference.py (the same
columns in Python: the csv module, every stored value rounded to 32 bits
through struct), timed in the same run. Both outputs are read back and must
agree on every value to the last bit of its 32-bit float.

Usage: bench/batch.py [--rows N] [--keep DIR]

Times are CPU seconds (user + system) of each process, and wall seconds;
teleopt-calc runs on one core.
"""
import argparse
import csv
import os
import random
import resource
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CALC = os.path.join(ROOT, "build", "teleopt-calc")
REFERENCE = os.path.join(ROOT, "bench", "batch_reference.py")

FORMATS = ["1/3", "1/2", "2/3", "1", "1/2.8", "1/2.7", "1/1.8"]
RESOLUTIONS = ["1280x720", "1920x1080", "2560x1440", "3840x2160"]


def write_rows(path, command, rows):
    rng = random.Random(2026)
    with open(path, "w", newline="") as out:
        if command == "fov":
            out.write("format,distance,lens\n")
            for _ in range(rows):
                out.write("%s,%.2f,%.1f\n" % (rng.choice(FORMATS), rng.uniform(1, 100), rng.uniform(2.8, 50)))
        else:
            out.write("format,resolution,lens,distance\n")
            for _ in range(rows):
                out.write("%s,%s,%.1f,%.2f\n" % (rng.choice(FORMATS), rng.choice(RESOLUTIONS),
                                                 rng.uniform(2.8, 50), rng.uniform(1, 100)))


def timed(argv, stdout):
    """CPU seconds (user + system) and wall seconds of one child process."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(argv, stdout=stdout, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


F32 = struct.Struct("f")


def as_f32(text):
    return F32.unpack(F32.pack(float(text)))[0]


def compare(ours, theirs):
    """Every cell the same, numbers as 32-bit floats; the number of rows."""
    with open(ours, newline="") as a, open(theirs, newline="") as b:
        rows = 0
        for left, right in zip(csv.reader(a), csv.reader(b), strict=True):
            if rows > 0:
                for x, y in zip(left, right, strict=True):
                    if x != y and as_f32(x) != as_f32(y):
                        sys.exit("row %d differs: %s / %s" % (rows + 1, left, right))
            elif left != right:
                sys.exit("headers differ: %s / %s" % (left, right))
            rows += 1
    return rows - 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--keep", help="keep the files in this directory")
    args = parser.parse_args()
    if not os.access(CALC, os.X_OK):
        subprocess.run(["cmake", "-S", ROOT, "-B", os.path.join(ROOT, "build")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", os.path.join(ROOT, "build"), "--target", "teleopt-calc", "-j6"],
                       check=True, stdout=subprocess.DEVNULL)

    work = args.keep or tempfile.mkdtemp(prefix="teleopt-bench-")
    os.makedirs(work, exist_ok=True)
    print("%d rows a command, CSV in and out; CPU seconds (wall seconds)" % args.rows)
    print("%-8s %18s %18s %8s" % ("command", "teleopt-calc", "Python", "ratio"))
    for command in ("fov", "density"):
        source = os.path.join(work, command + ".csv")
        ours = os.path.join(work, command + "-calc.csv")
        theirs = os.path.join(work, command + "-python.csv")
        write_rows(source, command, args.rows)
        with open(ours, "w") as out:
            calc_cpu, calc_wall = timed([CALC, command, "--batch", source, "--csv"], out)
        python_cpu, python_wall = timed([sys.executable, REFERENCE, command, source, theirs], subprocess.DEVNULL)
        rows = compare(ours, theirs)
        if rows != args.rows:
            sys.exit("%s: %d rows out of %d" % (command, rows, args.rows))
        print("%-8s %9.3f (%6.3f) %9.3f (%6.3f) %7.1fx" % (command, calc_cpu, calc_wall, python_cpu, python_wall,
                                                          python_cpu / calc_cpu))
    if not args.keep:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)


if __name__ == "__main__":
    main()
