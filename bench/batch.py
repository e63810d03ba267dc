#!/usr/bin/env python3
"""The batch benchmark: a million fov rows and a million density rows, CSV in
and CSV out, through batch_reference.py (the same columns in Python: the csv
module, every stored value rounded to 32 bits through struct) and through
teleopt-calc on one core, two cores and every core (taskset; teleopt-calc
takes as many workers as it may use cores). Python's output and teleopt-calc's
are read back and must agree on every value to the last bit of its 32-bit
float; every run of teleopt-calc must give the bytes of its one-core run.
Then ten million rows on every core, piped in, for the peak memory.

Usage: bench/batch.py [--rows N] [--repeat N] [--keep DIR]
       bench/batch.py --train BUILD_DIR   (the rows a profile-guided build learns from)

Times are wall seconds, the median of --repeat runs (Python: one run).
"""
import argparse
import csv
import os
import random
import statistics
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


def timed(argv, stdout, stdin=None):
    """Wall seconds and peak resident kB of one child process."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=stdout, stdin=stdin)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("%s exits %d" % (" ".join(argv), child.returncode))
    return wall, usage.ru_maxrss


def cores_set(count):
    """The first count cores this process may use, for taskset."""
    return ",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:count])


def same_bytes(a, b):
    with open(a, "rb") as x, open(b, "rb") as y:
        while True:
            left, right = x.read(1 << 20), y.read(1 << 20)
            if left != right:
                return False
            if not left:
                return True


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


def train(calc, rows):
    """fov and density, CSV and JSON Lines in, every output form: one thread, so the same counts each time."""
    work = tempfile.mkdtemp(prefix="teleopt-train-")
    try:
        for command in ("fov", "density"):
            source = os.path.join(work, command + ".csv")
            write_rows(source, command, rows)
            for output in ("--csv", "--json", None):
                argv = [calc, command, "--batch", source, "--jobs", "1"] + ([output] if output else [])
                subprocess.run(argv, stdout=subprocess.DEVNULL, check=True)
    finally:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1000000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--memory-rows", type=int, default=10000000)
    parser.add_argument("--keep", help="keep the files in this directory")
    parser.add_argument("--train", metavar="BUILD_DIR", help="only run BUILD_DIR's teleopt-calc over the rows, on one thread")
    args = parser.parse_args()
    if args.train:
        train(os.path.join(args.train, "teleopt-calc"), min(args.rows, 200000))
        return
    if not os.access(CALC, os.X_OK):
        subprocess.run(["cmake", "-S", ROOT, "-B", os.path.join(ROOT, "build")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", os.path.join(ROOT, "build"), "--target", "teleopt-calc", "-j6"],
                       check=True, stdout=subprocess.DEVNULL)

    work = args.keep or tempfile.mkdtemp(prefix="teleopt-bench-")
    os.makedirs(work, exist_ok=True)
    every = len(os.sched_getaffinity(0))
    layouts = [("1 core", 1), ("2 cores", 2), ("%d cores" % every, every)]
    print("%d rows a command, CSV in and out; wall seconds, median of %d runs; load average %.1f"
          % (args.rows, args.repeat, os.getloadavg()[0]))
    print("%-8s %-22s %9s %12s %8s" % ("command", "run", "seconds", "rows/s", "ratio"))
    for command in ("fov", "density"):
        source = os.path.join(work, command + ".csv")
        theirs = os.path.join(work, command + "-python.csv")
        write_rows(source, command, args.rows)
        python_wall, _ = timed([sys.executable, REFERENCE, command, source, theirs], subprocess.DEVNULL)
        print("%-8s %-22s %9.3f %12.0f %7.1fx" % (command, "Python", python_wall, args.rows / python_wall, 1.0))
        serial = None
        for name, count in layouts:
            ours = os.path.join(work, "%s-calc-%d.csv" % (command, count))
            walls = []
            for _ in range(args.repeat):
                with open(ours, "w") as out:
                    walls.append(timed(["taskset", "-c", cores_set(count), CALC, command, "--batch", source, "--csv"],
                                       out)[0])
            if serial is None:
                serial = ours
                rows = compare(ours, theirs)
                if rows != args.rows:
                    sys.exit("%s: %d rows out of %d" % (command, rows, args.rows))
            elif not same_bytes(ours, serial):
                sys.exit("%s on %s: not the bytes of one core" % (command, name))
            wall = statistics.median(walls)
            print("%-8s %-22s %9.3f %12.0f %7.1fx" % (command, "teleopt-calc, " + name, wall, args.rows / wall,
                                                      python_wall / wall))
        for name in os.listdir(work):
            if name.startswith(command + "-calc-") and name != os.path.basename(serial):
                os.remove(os.path.join(work, name))

    # Ten million rows through a pipe, on every core: the peak memory.
    body = os.path.join(work, "fov.csv")
    times = max(1, args.memory_rows // args.rows)
    feeder = subprocess.Popen(["sh", "-c", 'head -n 1 "$1"; i=0; while [ $i -lt "$2" ]; do tail -n +2 "$1"; '
                               'i=$((i+1)); done', "feed", body, str(times)], stdout=subprocess.PIPE)
    wall, peak_kb = timed([CALC, "fov", "--batch", "-", "--csv"], subprocess.DEVNULL, stdin=feeder.stdout)
    feeder.stdout.close()
    feeder.wait()
    print("%d fov rows piped in, %d cores: %.2f s, peak resident memory %.1f MB (aim: under 64 MB)"
          % (times * args.rows, every, wall, peak_kb / 1024))
    if peak_kb >= 64 * 1024:
        sys.exit("the batch took %.1f MB" % (peak_kb / 1024))
    if not args.keep:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)


if __name__ == "__main__":
    main()
