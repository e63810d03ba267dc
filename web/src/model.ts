// The site as the designer edits it, and as `teleopt-calc plan --site FILE
// --grid` reads it: a GeoJSON FeatureCollection in metres on the site's own
// plan (x to the right, y up the plan; bearings clockwise from +y).

export type XY = [number, number];

// A camera's datasheet figures and every pass-through column are kept as the
// texts the designer typed, exactly as a plan CSV holds them.
export interface Camera {
  id: string;
  x: number;
  y: number;
  bearing: number; // clockwise from the plan's +y
  // The point it is aimed at (aim_x, aim_y), its bearing and tilt worked out
  // from it; null: aimed by its bearing, and a tilt or a distance.
  aim: XY | null;
  fields: Record<string, string>;
}

export interface Wall {
  id: string;
  points: XY[];
  height: string; // empty: taller than every camera
  closed: boolean; // a building's outline: its inside is hidden too
}

export interface Zone {
  id: string;
  points: XY[]; // the outline, not closed
  level: string;
  ppm: string;
  targetHeight: string;
  required: string;
}

// A floor plan under the site: its picture and where it lies, in metres.
export interface Background {
  href: string; // a data: URL, so the file stays self-contained
  x: number; // the picture's lower left corner on the plan
  y: number;
  width: number; // metres across the picture
  height: number;
  pixelsAcross: number;
  pixelsDown: number;
}

export interface Site {
  cameras: Camera[];
  walls: Wall[];
  zones: Zone[];
  standard: string; // the set of detail levels; empty: teleopt-calc's default
  background: Background | null;
}

// The camera fields the side panel offers, in its order: the columns of a
// plan row. Any other field passes through.
export const cameraFieldNames = [
  "format",
  "resolution",
  "lens",
  "hfov",
  "vfov",
  "pixel_pitch",
  "height",
  "tilt",
  "distance",
  "target_height",
  "level",
  "ppm",
  "model",
  "location",
] as const;

export const defaultCameraFields: Record<string, string> = {
  format: "1/2.8",
  resolution: "1920x1080",
  lens: "4",
  height: "3",
  distance: "8",
  level: "discern",
};

// Where a camera is aimed: its aim point, or its distance field along its
// bearing; none when it is aimed by a tilt alone.
export function aimedPoint(camera: Camera): XY | null {
  if (camera.aim) {
    return camera.aim;
  }
  const distance = aimedDistance(camera);
  if (distance === null) {
    return null;
  }
  const radians = (camera.bearing * Math.PI) / 180;
  return [camera.x + Math.sin(radians) * distance, camera.y + Math.cos(radians) * distance];
}

export function aimedDistance(camera: Camera): number | null {
  const distance = Number(camera.fields.distance);
  return camera.fields.distance !== undefined && Number.isFinite(distance) && distance > 0 ? distance : null;
}

export function emptySite(): Site {
  // No standard named: the command's own (plan --site takes the file's).
  return { cameras: [], walls: [], zones: [], standard: "", background: null };
}

export function nextId(taken: Iterable<string>, stem: string): string {
  const used = new Set(taken);
  for (let n = 1; ; ++n) {
    if (!used.has(`${stem}-${n}`)) {
      return `${stem}-${n}`;
    }
  }
}

// The bearing from one point towards another, clockwise from +y, 0 to 360.
export function bearingTowards(from: XY, to: XY): number {
  const degrees = (Math.atan2(to[0] - from[0], to[1] - from[1]) * 180) / Math.PI;
  return (degrees + 360) % 360;
}

// ---- GeoJSON ----

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

function closed(points: XY[]): XY[] {
  return points.length > 0 ? [...points, points[0]] : points;
}

function put(properties: Record<string, Json>, key: string, text: string): void {
  const value = text.trim();
  if (value !== "") {
    properties[key] = value;
  }
}

// Each feature on its own, in the file's order (cameras, walls, zones): the
// engine is sent only the cameras that changed while the rest stays.
export function cameraFeature(camera: Camera): Json {
  const properties: Record<string, Json> = camera.aim
    ? { id: camera.id, aim_x: round(camera.aim[0]), aim_y: round(camera.aim[1]) }
    : { id: camera.id, bearing: round(camera.bearing) };
  for (const [key, value] of Object.entries(camera.fields)) {
    put(properties, key, value);
  }
  return {
    type: "Feature",
    geometry: { type: "Point", coordinates: [round(camera.x), round(camera.y)] },
    properties,
  };
}

export function wallFeature(wall: Wall): Json {
  const properties: Record<string, Json> = { kind: "wall", id: wall.id };
  put(properties, "height", wall.height);
  return {
    type: "Feature",
    geometry: wall.closed
      ? { type: "Polygon", coordinates: [closed(wall.points).map(roundPoint)] }
      : { type: "LineString", coordinates: wall.points.map(roundPoint) },
    properties,
  };
}

export function zoneFeature(zone: Zone): Json {
  const properties: Record<string, Json> = { kind: "zone", id: zone.id };
  put(properties, "level", zone.level);
  put(properties, "ppm", zone.ppm);
  put(properties, "target_height", zone.targetHeight);
  put(properties, "required", zone.required);
  return {
    type: "Feature",
    geometry: { type: "Polygon", coordinates: [closed(zone.points).map(roundPoint)] },
    properties,
  };
}

export function siteToGeoJson(site: Site): string {
  const features: Json[] = [...site.cameras.map(cameraFeature), ...site.walls.map(wallFeature), ...site.zones.map(zoneFeature)];
  const collection: Record<string, Json> = { type: "FeatureCollection", features };
  if (site.standard !== "") {
    collection.standard = site.standard;
  }
  if (site.background) {
    collection.background = { ...site.background };
  }
  return JSON.stringify(collection, null, 1);
}

// Millimetres are as fine as a plan is drawn.
function round(x: number): number {
  return Math.round(x * 1000) / 1000;
}

function roundPoint(p: XY): Json {
  return [round(p[0]), round(p[1])];
}

// A file that is not a site is refused with what is wrong and where; the
// site on the page is left as it was.
export class SiteFileError extends Error {}

function isObject(x: unknown): x is Record<string, unknown> {
  return typeof x === "object" && x !== null && !Array.isArray(x);
}

function point(x: unknown, where: string): XY {
  if (!Array.isArray(x) || x.length < 2 || !x.slice(0, 2).every((c) => typeof c === "number" && Number.isFinite(c))) {
    throw new SiteFileError(`${where}: a position is two numbers`);
  }
  return [x[0] as number, x[1] as number];
}

function points(x: unknown, where: string, fewest: number): XY[] {
  if (!Array.isArray(x) || x.length < fewest) {
    throw new SiteFileError(`${where}: at least ${fewest} positions are needed`);
  }
  return x.map((p) => point(p, where));
}

function text(x: unknown): string {
  return x === undefined || x === null ? "" : String(x);
}

export function siteFromGeoJson(source: string): Site {
  let parsed: unknown;
  try {
    parsed = JSON.parse(source);
  } catch (failure) {
    throw new SiteFileError(`not JSON: ${failure instanceof Error ? failure.message : failure}`);
  }
  if (!isObject(parsed) || parsed.type !== "FeatureCollection" || !Array.isArray(parsed.features)) {
    throw new SiteFileError("not a site: a site is a GeoJSON FeatureCollection");
  }
  const site = emptySite();
  if (typeof parsed.standard === "string") {
    site.standard = parsed.standard;
  }
  parsed.features.forEach((feature: unknown, index: number) => {
    const where = `feature ${index + 1}`;
    if (!isObject(feature) || !isObject(feature.geometry)) {
      throw new SiteFileError(`${where}: a feature has a geometry`);
    }
    const properties = isObject(feature.properties) ? feature.properties : {};
    const geometry = feature.geometry;
    const id = text(properties.id ?? properties.name);
    if (properties.kind === "wall") {
      const outline = geometry.type === "Polygon" && Array.isArray(geometry.coordinates);
      const path = outline ? points((geometry.coordinates as unknown[])[0], where, 4).slice(0, -1) : points(geometry.coordinates, where, 2);
      site.walls.push({ id: id || nextId(site.walls.map((w) => w.id), "wall"), points: path, height: text(properties.height), closed: outline });
    } else if (properties.kind === "zone") {
      if (geometry.type !== "Polygon" || !Array.isArray(geometry.coordinates)) {
        throw new SiteFileError(`${where}: a zone is a Polygon`);
      }
      const ring = points(geometry.coordinates[0], where, 4);
      site.zones.push({
        id: id || nextId(site.zones.map((z) => z.id), "zone"),
        points: ring.slice(0, -1),
        level: text(properties.level),
        ppm: text(properties.ppm),
        targetHeight: text(properties.target_height),
        required: text(properties.required),
      });
    } else if (geometry.type === "Point") {
      const [x, y] = point(geometry.coordinates, where);
      const fields: Record<string, string> = {};
      for (const [key, value] of Object.entries(properties)) {
        if (!["id", "name", "kind", "bearing", "aim_x", "aim_y"].includes(key)) {
          fields[key] = text(value);
        }
      }
      let aim: XY | null = null;
      if (properties.aim_x !== undefined || properties.aim_y !== undefined) {
        aim = [Number(properties.aim_x), Number(properties.aim_y)];
        if (!aim.every(Number.isFinite)) {
          throw new SiteFileError(`${where}: aim_x and aim_y are two numbers`);
        }
      }
      const bearing = aim ? bearingTowards([x, y], aim) : Number(properties.bearing ?? 0);
      if (!Number.isFinite(bearing)) {
        throw new SiteFileError(`${where}: the bearing is not a number`);
      }
      site.cameras.push({ id: id || nextId(site.cameras.map((c) => c.id), "cam"), x, y, bearing, aim, fields });
    } else {
      throw new SiteFileError(`${where}: neither a camera (a Point), a wall nor a zone`);
    }
  });
  if (isObject(parsed.background)) {
    const b = parsed.background;
    const numbers = ["x", "y", "width", "height", "pixelsAcross", "pixelsDown"].map((k) => Number(b[k]));
    if (typeof b.href === "string" && b.href.startsWith("data:image/") && numbers.every(Number.isFinite)) {
      const [x, y, width, height, pixelsAcross, pixelsDown] = numbers;
      site.background = { href: b.href, x, y, width, height, pixelsAcross, pixelsDown };
    }
  }
  return site;
}

// ---- the plan CSV: one row a camera, the columns plan reads ----

function csvCell(value: string): string {
  return /[",\r\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value;
}

export function siteToCsv(site: Site): string {
  const extra = new Set<string>();
  for (const camera of site.cameras) {
    Object.keys(camera.fields).forEach((key) => extra.add(key));
  }
  const ordered = cameraFieldNames.filter((key) => extra.has(key));
  const others = [...extra].filter((key) => !(cameraFieldNames as readonly string[]).includes(key)).sort();
  const aimed = site.cameras.some((camera) => camera.aim);
  const columns = ["id", "x", "y", "bearing", ...(aimed ? ["aim_x", "aim_y"] : []), ...ordered, ...others];
  const rows = site.cameras.map((camera) =>
    columns
      .map((column) => {
        switch (column) {
          case "id":
            return camera.id;
          case "x":
            return String(round(camera.x));
          case "y":
            return String(round(camera.y));
          case "bearing":
            return camera.aim ? "" : String(round(camera.bearing));
          case "aim_x":
            return camera.aim ? String(round(camera.aim[0])) : "";
          case "aim_y":
            return camera.aim ? String(round(camera.aim[1])) : "";
          default:
            return camera.fields[column] ?? "";
        }
      })
      .map(csvCell)
      .join(","),
  );
  return [columns.join(","), ...rows].join("\n") + "\n";
}
