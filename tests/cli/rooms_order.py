"""No room of teleopt-calc includes a room above it.

The rooms, lowest first: case, io, commands, batch, site; the files of cli/
itself stand on them all. A static library a room only links the rooms below
it, but an upward include of a header that defines everything inline would
still build, so the order is checked from the includes themselves.
Usage: rooms_order.py SRC_DIR
"""
import pathlib
import re
import sys

order = ["case", "io", "commands", "batch", "site"]
cli = pathlib.Path(sys.argv[1]) / "cli"
# "cli/ROOM/..." names a room; "cli/NAME.hpp" the files above every room.
include = re.compile(r'^\s*#\s*include\s+"cli/([a-z_]+)(/|\.hpp")', re.M)
wrong = []
for room in order:
    for source in sorted((cli / room).glob("*.[ch]pp")):
        for used, kind in include.findall(source.read_text()):
            if kind != "/" or used not in order or order.index(used) > order.index(room):
                wrong.append(f"{source.relative_to(cli.parent)} includes cli/{used}{kind.rstrip(chr(34))}")
for line in wrong:
    print(line)
sys.exit(1 if wrong else 0)
