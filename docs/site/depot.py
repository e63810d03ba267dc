"""Writes the sample depot site: depot-grid.geojson in metres on the site's
plan and depot.geojson in longitude and latitude, near a point in
Rotterdam's port, through the WGS84 ellipsoid's radii of curvature there
(within a millimetre across the site). Run: /usr/bin/python3 depot.py"""
import json
import math

def rect(x0, y0, x1, y1):
    return [[[x0, y0], [x1, y0], [x1, y1], [x0, y1], [x0, y0]]]

cam = lambda name, x, y, bearing, **p: {"type": "Feature", "geometry": {"type": "Point", "coordinates": [x, y]},
    "properties": {"name": name, "bearing": bearing, **p}}
aim = lambda name, x, y, ax, ay, **p: {"type": "Feature", "geometry": {"type": "Point", "coordinates": [x, y]},
    "properties": {"name": name, "aim_x": ax, "aim_y": ay, **p}}
wall = lambda name, geometry, **p: {"type": "Feature", "geometry": geometry,
    "properties": {"kind": "wall", "name": name, **p}}
zone = lambda name, ring, **p: {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": ring},
    "properties": {"kind": "zone", "name": name, **p}}

dome = {"format": "1/2.8", "resolution": "1920x1080"}
wide = {"format": "1/1.8", "resolution": "3840x2160"}

features = [
    wall("hall", {"type": "Polygon", "coordinates": rect(40, 30, 70, 55)}),
    wall("fence west and north", {"type": "LineString", "coordinates": [[20, 0], [0, 0], [0, 65], [80, 65], [80, 0], [26, 0]]}, height=2.0),
    wall("bin store", {"type": "LineString", "coordinates": [[8, 28], [18, 28], [18, 24]]}, height=2.5),
    zone("main door", rect(49, 23, 55, 28), level="identify"),
    zone("side door", rect(35, 43, 38.5, 48), level="identify"),
    zone("loading bay", rect(71.5, 34, 77, 44), level="recognise", required=98),
    zone("gate", rect(20, 0.5, 26, 4), level="recognise"),
    zone("car park", rect(4, 4, 36, 27), level="observe", required=95),
    zone("yard", rect(71, 4, 79, 30), level="detect", required=90),
    aim("cam-1", 52, 30, 52, 23.5, lens=4, height=3.5, **wide),
    aim("cam-2", 58, 30, 51, 25, lens=4, height=3.2, **wide),
    aim("cam-3", 40, 51, 36, 45, lens=4, height=3.2, **wide),
    aim("cam-4", 40, 40, 36, 46, lens=4, height=3.2, **wide),
    aim("cam-5", 70, 48, 75, 38, lens=4, height=4.5, **wide),
    aim("cam-6", 23, 8, 23, 2.2, lens=6, height=4, **dome),
    aim("cam-7", 18, 7, 22, 2, lens=4, height=3.5, **dome),
    cam("cam-8", 40, 29, 225, lens=2.8, height=6, tilt=22, **wide),
    cam("cam-9", 2, 27, 135, lens=2.8, height=6, tilt=22, **wide),
    cam("cam-10", 36, 4, 300, lens=4, height=6, tilt=20, **wide),
    cam("cam-11", 70, 31, 150, lens=2.8, height=6, tilt=25, **dome),
    cam("cam-12", 79, 2, 0, lens=4, height=5, tilt=18, **dome),
]
grid = {"type": "FeatureCollection", "features": features}
json.dump(grid, open("depot-grid.geojson", "w"), indent=1)

lon0, lat0 = 4.1, 51.95
a, f = 6378137.0, 1 / 298.257223563
e2 = f * (2 - f)
w = 1 - e2 * math.sin(math.radians(lat0)) ** 2
meridian, normal = a * (1 - e2) / w ** 1.5, a / w ** 0.5
def lonlat(p):
    x, y = p
    return [round(lon0 + math.degrees(x / (normal * math.cos(math.radians(lat0)))), 10),
            round(lat0 + math.degrees(y / meridian), 10)]
def convert(coordinates):
    if isinstance(coordinates[0], (int, float)):
        return lonlat(coordinates)
    return [convert(c) for c in coordinates]
for f in features:
    f["geometry"]["coordinates"] = convert(f["geometry"]["coordinates"])
    if "aim_x" in f["properties"]:
        f["properties"]["aim_x"], f["properties"]["aim_y"] = lonlat([f["properties"]["aim_x"], f["properties"]["aim_y"]])
json.dump({"type": "FeatureCollection", "features": features}, open("depot.geojson", "w"), indent=1)

# The depot's floor plan as a designer gets it: a drawing of 10 px a metre,
# its lower left corner at the site's (0, 0), for the planner page to lie
# under the site once its scale is set (the fence's south side is 80 m).
px = 10
width, height = 80 * px, 65 * px
def at(p):
    return f"{p[0] * px:g},{height - p[1] * px:g}"
def drawn(geometry):
    ring = geometry["coordinates"][0] if geometry["type"] == "Polygon" else geometry["coordinates"]
    return " ".join(at(p) for p in ring)
# (the features above are in longitude and latitude by now: read the grid back)
grid_walls = [f for f in json.load(open("depot-grid.geojson"))["features"] if f["properties"].get("kind") == "wall"]
lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
         '<rect width="100%" height="100%" fill="#fbfaf6"/>',
         '<g fill="none" stroke="#5b5b5b" stroke-width="2">']
for f in grid_walls:
    tag = "polygon" if f["geometry"]["type"] == "Polygon" else "polyline"
    dash = ' stroke-dasharray="8 4"' if "height" in f["properties"] else ""
    lines.append(f'<{tag} points="{drawn(f["geometry"])}"{dash}/>')
lines.append("</g>")
lines.append('<g font-family="sans-serif" font-size="16" fill="#5b5b5b" text-anchor="middle">')
for name, x, y in [("HALL", 55, 42), ("CAR PARK", 20, 16), ("YARD", 75, 17), ("GATE", 23, 6), ("BINS", 13, 30)]:
    lines.append(f'<text x="{x * px:g}" y="{height - y * px:g}">{name}</text>')
lines.append("</g>")
lines.append(f'<text x="{width - 6}" y="{height - 8}" font-family="sans-serif" font-size="12" fill="#5b5b5b" '
             'text-anchor="end">Depot, ground floor. Fence: 80 m by 65 m</text>')
lines.append("</svg>")
open("depot-plan.svg", "w").write("\n".join(lines) + "\n")
