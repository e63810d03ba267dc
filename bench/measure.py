#!/usr/bin/env python3
"""Measures the program's running costs in one run and prints a table.

  idle CPU      CPU time used in 10 s waiting at the main menu with the clock on
  start-up      launch to the main menu fully drawn
  menu draw     bytes written to the terminal for one full main-menu draw
  idle key      bytes written for a keystroke that changes nothing
  peak memory   peak resident set size (VmHWM)
  test command  wall time of ./test.sh (with --tests)

The program runs on a pseudo-terminal of 80 x 25 that this script reads.
"""
import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MENU_PROMPT = b"Enter your Selection (H for Help):"
MENU_LAST_LINE = b"Toll Free"


class Pane:
    def __init__(self, argv, env=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, env or os.environ)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""

    def read_for(self, seconds, quiet=None):
        """Reads for the given time, or until quiet for `quiet` seconds."""
        got = b""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return got
            ready, _, _ = select.select([self.fd], [], [], min(left, quiet) if quiet else left)
            if not ready:
                if quiet:
                    return got
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return got
            if not chunk:
                return got
            got += chunk
            self.output += chunk

    def read_until(self, needle, limit=5.0):
        start = time.monotonic()
        got = b""
        while needle not in got:
            left = limit - (time.monotonic() - start)
            if left <= 0:
                raise RuntimeError("timed out waiting for %r" % needle)
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                chunk = os.read(self.fd, 65536)
                got += chunk
                self.output += chunk
        return got

    def send(self, data):
        os.write(self.fd, data)

    def cpu_seconds(self):
        # schedstat counts nanoseconds on the CPU; stat only 10 ms ticks.
        try:
            with open("/proc/%d/schedstat" % self.pid) as f:
                return int(f.read().split()[0]) / 1e9
        except (OSError, ValueError, IndexError):
            pass
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def peak_memory_kb(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def end(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        self.read_for(0.2)
        os.waitpid(self.pid, 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "teleopt"))
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--tests", action="store_true", help="also time the whole test command")
    args = parser.parse_args()
    env = dict(os.environ, TERM="xterm-256color")

    rows = []

    # Start-up: the best of five launches, to the menu's last line drawn.
    startups = []
    for _ in range(5):
        begin = time.monotonic()
        pane = Pane([args.binary, "/m"], env)
        pane.read_until(MENU_LAST_LINE)
        startups.append(time.monotonic() - begin)
        pane.end()
    rows.append(("start-up to the main menu", "%.1f ms" % (1000 * min(startups)),
                 "median %.1f ms" % (1000 * sorted(startups)[2]), "< 50 ms"))

    pane = Pane([args.binary, "/m/t"], env)
    pane.read_until(MENU_LAST_LINE)
    pane.read_for(0.3)

    # One full menu draw: to the units page and back.
    pane.send(b"5")
    pane.read_until(b"select units")
    pane.read_for(0.3)
    pane.send(b"m")
    drawn = pane.read_until(MENU_PROMPT)
    drawn += pane.read_for(0.1)
    rows.append(("bytes for one full main-menu draw", "%d" % len(drawn), "", ""))

    # A key the menu ignores: at most the cursor is written (a clock tick may
    # fall into the window, so take the smallest of a few tries).
    idle_key = []
    for _ in range(5):
        time.sleep(0.05)
        pane.send(b"z")
        idle_key.append(len(pane.read_for(0.15, quiet=0.15)))
    rows.append(("bytes for a key that changes nothing", "%d" % min(idle_key),
                 "tries: %s" % ",".join(map(str, idle_key)), "cursor only"))

    # Idle CPU with the clock ticking.
    before = pane.cpu_seconds()
    ticks = pane.read_for(args.idle_seconds)
    used = pane.cpu_seconds() - before
    rows.append(("idle CPU over %g s at the menu (clock on)" % args.idle_seconds, "%.2f ms" % (1000 * used),
                 "%d bytes of clock output" % len(ticks), "< 20 ms"))
    rows.append(("peak resident memory", "%.1f MB" % (pane.peak_memory_kb() / 1024.0), "", "< 8 MB"))
    pane.end()

    if args.tests:
        begin = time.monotonic()
        subprocess.run([os.path.join(ROOT, "test.sh")], check=True, stdout=subprocess.DEVNULL)
        rows.append(("the whole test command", "%.0f s" % (time.monotonic() - begin), "", "< 10 min"))

    print("measured %s on %s, %d cores" % (time.strftime("%Y-%m-%d"), os.uname().nodename, os.cpu_count()))
    print("| figure | measured | note | target |")
    print("|---|---|---|---|")
    for row in rows:
        print("| %s | %s | %s | %s |" % row)


if __name__ == "__main__":
    sys.exit(main())
