"""Zone shares from the polygons a site solve starts from, by Shapely.

Each zone: its area (A), then per camera its reach (C) and the walls'
shadows (S) from it. Seen = (reach & zone) - shadows; the share is the union
of what the cameras see, twice the union of what two see. Exit 1 when a
share differs from the one written (Z) by more than the tolerance."""
import sys

from shapely import wkt
from shapely.ops import unary_union


def check(zone, cameras, written, tolerance):
    seen = []
    for reach, shadows in cameras:
        part = reach.intersection(zone)
        if shadows:
            part = part.difference(unary_union(shadows))
        if part.area > 0:
            seen.append(part)
    once = unary_union(seen) if seen else None
    pairs = [a.intersection(b) for i, a in enumerate(seen) for b in seen[i + 1:]]
    twice = unary_union(pairs) if pairs else None
    share = once.area / zone.area if once else 0.0
    share_twice = twice.area / zone.area if twice else 0.0
    return [abs(share - written[0]), abs(share_twice - written[1])], (share, share_twice)


def main():
    path, tolerance = sys.argv[1], float(sys.argv[2])
    zones = []
    for line in open(path):
        kind, rest = line[0], line[2:].strip()
        if kind == "Z":
            zones.append({"written": [float(x) for x in rest.split()], "cameras": []})
        elif kind == "A":
            zones[-1]["area"] = wkt.loads(rest)
        elif kind == "C":
            zones[-1]["cameras"].append((wkt.loads(rest), []))
        elif kind == "S":
            zones[-1]["cameras"][-1][1].append(wkt.loads(rest))
    worst = 0.0
    failed = 0
    for i, z in enumerate(zones):
        errors, shares = check(z["area"], z["cameras"], z["written"], tolerance)
        worst = max(worst, *errors)
        if max(errors) > tolerance:
            failed += 1
            print(f"zone {i}: written {z['written']}, Shapely {shares}")
    print(f"{len(zones)} zones, largest difference {worst:.3g}")
    return 1 if failed else 0


sys.exit(main())
