#!/usr/bin/env python3
"""What making the pictures durable costs: plan --svg-dir over a site of N
cameras (two pictures each) into an empty directory, with the disk flushes as
the program makes them, and beside it in the same run the same command with
every flush a no-op (fsync, fdatasync, syncfs and sync_file_range replaced
through LD_PRELOAD by a shim compiled here). The aim is the flushed run within
2x of the other.

Usage: bench/pictures.py [--calc PATH] [--cameras N] [--repeat N] [--dir DIR]

Times are wall seconds, the median of --repeat runs. --dir puts the pictures
on the file system to be measured (default: beside this script's build/).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SHIM = r"""
#define _GNU_SOURCE
#include <fcntl.h>
#include <unistd.h>
int fsync(int fd) { (void)fd; return 0; }
int fdatasync(int fd) { (void)fd; return 0; }
int syncfs(int fd) { (void)fd; return 0; }
void sync(void) {}
int sync_file_range(int fd, off_t offset, off_t count, unsigned int flags) {
  (void)fd; (void)offset; (void)count; (void)flags; return 0;
}
"""


def site(path, cameras):
    with open(path, "w") as out:
        out.write("id,format,resolution,lens,height,distance,level\n")
        for i in range(cameras):
            out.write(f"cam-{i},1/2.8,1920x1080,{4 + i % 9},{3 + i % 4},{5 + i % 20},identify\n")


def timed(argv, env, directory, repeat):
    times = []
    for _ in range(repeat):
        shutil.rmtree(directory, ignore_errors=True)
        os.mkdir(directory)
        start = time.perf_counter()
        done = subprocess.run(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        times.append(time.perf_counter() - start)
        if done.returncode not in (0, 1):
            sys.exit(f"{' '.join(argv)}: exit {done.returncode}: {done.stderr.decode()}")
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calc", default=os.path.join(ROOT, "build", "teleopt-calc"))
    parser.add_argument("--cameras", type=int, default=500)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--dir", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(dir=args.dir) as work:
        shim = os.path.join(work, "no_flush.so")
        with open(os.path.join(work, "no_flush.c"), "w") as source:
            source.write(SHIM)
        subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", shim, source.name], check=True)
        batch = os.path.join(work, "site.csv")
        site(batch, args.cameras)
        views = os.path.join(work, "views")
        argv = [args.calc, "plan", "--batch", batch, "--standard", "2014", "--svg-dir", views]
        flushed = timed(argv, dict(os.environ), views, args.repeat)
        files = len(os.listdir(views))
        unflushed = timed(argv, dict(os.environ, LD_PRELOAD=shim), views, args.repeat)

    print(f"plan --svg-dir, {args.cameras} cameras ({files} pictures), median of {args.repeat}:")
    print(f"  flushed to the disk  {flushed:8.3f} s")
    print(f"  flushes a no-op      {unflushed:8.3f} s")
    print(f"  ratio                {flushed / unflushed:8.2f} (aim: at most 2)")


if __name__ == "__main__":
    main()
