#!/usr/bin/env python3
"""A large site solved by plan --site: 500 cameras, 200 walls and 50 zones
on a grid of 500 x 400 m, timed on one core and on every core.

Usage: bench/site.py [BUILD]  (BUILD defaults to build/)
Prints the median wall time of five runs each way; the aim is under 1 s on
one core, and less on every core."""
import json
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def site(seed=25):
    rng = random.Random(seed)
    features = []
    for i in range(500):
        x, y = rng.uniform(0, 500), rng.uniform(0, 400)
        four_k = rng.random() < 0.4
        features.append({"type": "Feature", "geometry": {"type": "Point", "coordinates": [x, y]},
                         "properties": {"name": f"cam-{i + 1}", "format": "1/1.8" if four_k else "1/2.8",
                                        "resolution": "3840x2160" if four_k else "1920x1080",
                                        "lens": rng.choice([2.8, 4, 6, 8, 12]), "height": rng.uniform(3, 8),
                                        "bearing": rng.uniform(0, 360), "tilt": rng.uniform(12, 40)}})
    for i in range(200):
        x, y = rng.uniform(0, 500), rng.uniform(0, 400)
        length, angle = rng.uniform(5, 30), rng.uniform(0, 3.14159)

        end = [x + length * math.cos(angle), y + length * math.sin(angle)]
        props = {"kind": "wall"}
        if rng.random() < 0.5:
            props["height"] = rng.uniform(1.8, 4)
        features.append({"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[x, y], end]},
                         "properties": props})
    for i in range(50):
        x, y = rng.uniform(0, 460), rng.uniform(0, 360)
        w, h = rng.uniform(5, 40), rng.uniform(5, 40)
        ring = [[x, y], [x + w, y], [x + w, y + h], [x, y + h], [x, y]]
        features.append({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [ring]},
                         "properties": {"kind": "zone", "name": f"zone-{i + 1}",
                                        "level": rng.choice(["detect", "observe", "recognise", "identify"]),
                                        "required": 90}})
    return {"type": "FeatureCollection", "features": features}


def timed(calc, path, jobs):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        run = subprocess.run([calc, "plan", "--site", path, "--grid", "--standard", "2014", "--jobs", str(jobs)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        times.append(time.perf_counter() - start)
        if run.returncode not in (0, 1):
            sys.exit(f"plan --site failed: {run.stderr.decode()}")
    return statistics.median(times), run.stdout


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    calc = os.path.join(build, "teleopt-calc")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "large.geojson")
        json.dump(site(), open(path, "w"))
        cores = os.cpu_count() or 1
        one, text_one = timed(calc, path, 1)
        every, text_every = timed(calc, path, cores)
        same = "same output" if text_one == text_every else "OUTPUT DIFFERS"
        print(f"500 cameras, 200 walls, 50 zones: {one:.3f} s on one core, {every:.3f} s on {cores} cores ({same})")


if __name__ == "__main__":
    main()
