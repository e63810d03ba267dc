"""The GeoJSON a site run writes (every polygon valid, each kind there, in the
input's coordinates) and its map against its own scale bar.
Usage: site_outputs.py WORK-DIR SAMPLE-DIR"""
import json, re, sys
from shapely.geometry import shape
work, sample = sys.argv[1], sys.argv[2]
bad = 0
for name, lonlat in (("grid-out", False), ("lonlat-out", True)):
    doc = json.load(open(f"{work}/{name}.geojson"))
    kinds = {}
    for f in doc["features"]:
        kinds[f["properties"]["kind"]] = kinds.get(f["properties"]["kind"], 0) + 1
        g = shape(f["geometry"])
        if g.geom_type != "Point" and not g.is_valid:
            print(f"{name}: an invalid {f['properties']['kind']}", file=sys.stderr); bad += 1
        x, y = g.representative_point().coords[0]
        if lonlat and not (4.0 < x < 4.2 and 51.9 < y < 52.0):
            print(f"{name}: not the input's lon/lat: {x}, {y}", file=sys.stderr); bad += 1
    for kind, count in (("camera", 12), ("footprint", 12), ("zone", 6)):
        if kinds.get(kind) != count:
            print(f"{name}: {kinds.get(kind)} {kind} features, not {count}", file=sys.stderr); bad += 1
    for kind in ("band", "gap", "hidden"):
        if not kinds.get(kind):
            print(f"{name}: no {kind}", file=sys.stderr); bad += 1

# The map to its own scale: the scale bar's pixels a metre, against each
# zone's outline in the input.
svg = open(f"{work}/map.svg").read()
bar = re.search(r'class="scale-bar" data-metres="([\d.]+)"><line x1="([\d.]+)" y1="[\d.]+" x2="([\d.]+)"', svg)
per_metre = (float(bar.group(3)) - float(bar.group(2))) / float(bar.group(1))
site = json.load(open(f"{sample}/depot-grid.geojson"))
zones = {f["properties"]["name"]: shape(f["geometry"]) for f in site["features"] if f["properties"].get("kind") == "zone"}
drawn = re.findall(r'class="zone" data-zone="([^"]+)" d="([^"]+)"', svg)
if len(drawn) != len(zones):
    print(f"{len(drawn)} zones drawn, not {len(zones)}", file=sys.stderr); bad += 1
for name, d in drawn:
    xs = [float(v) for v in re.findall(r'[ML]([\d.]+),', d)]
    ys = [float(v) for v in re.findall(r',([\d.]+)', d)]
    minx, miny, maxx, maxy = zones[name].bounds
    for got, want in ((max(xs) - min(xs), (maxx - minx) * per_metre), (max(ys) - min(ys), (maxy - miny) * per_metre)):
        if abs(got - want) > 0.02:
            print(f"zone {name}: {got:.2f} px drawn, {want:.2f} px at the scale bar's scale", file=sys.stderr); bad += 1
# The floor plan: its rectangle in metres at the same scale.
plan = open(f"{work}/map-plan.svg").read()
bar = re.search(r'class="scale-bar" data-metres="([\d.]+)"><line x1="([\d.]+)" y1="[\d.]+" x2="([\d.]+)"', plan)
plan_per_metre = (float(bar.group(3)) - float(bar.group(2))) / float(bar.group(1))
image = re.search(r'<image class="background" x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)"', plan)
if not image:
    print("no floor plan under the map", file=sys.stderr); bad += 1
else:
    for got, want in ((float(image.group(3)), 80 * plan_per_metre), (float(image.group(4)), 65 * plan_per_metre)):
        if abs(got - want) > 0.02:
            print(f"the floor plan is {got:.2f} px, not {want:.2f}", file=sys.stderr); bad += 1
sys.exit(1 if bad else 0)
