// The plan drawn as SVG: metres on the plan, y up, so a point (x, y) sits at
// (x, -y) in the drawing. Everything here draws; nothing computes coverage.
import type { Regions, Ring, SolvedCamera, SolvedSite } from "./engine";
import { aimedPoint } from "./model";
import type { Camera, Site, XY } from "./model";

const svgNs = "http://www.w3.org/2000/svg";

export interface Viewport {
  centre: XY;
  metresAcross: number;
}

export interface Drawing {
  tool: string;
  selected: string | null;
  pending: XY[]; // a wall, a zone or a scale being drawn
}

function element<K extends keyof SVGElementTagNameMap>(
  name: K,
  attributes: Record<string, string | number>,
  parent?: Element,
): SVGElementTagNameMap[K] {
  const made = document.createElementNS(svgNs, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, String(value));
  }
  parent?.append(made);
  return made;
}

function ringPath(ring: Ring): string {
  return ring.map(([x, y], i) => `${i === 0 ? "M" : "L"}${x} ${-y}`).join("") + "Z";
}

function regionsPath(regions: Regions): string {
  return regions.map((polygon) => polygon.map(ringPath).join("")).join("");
}

function linePath(points: XY[]): string {
  return points.map(([x, y], i) => `${i === 0 ? "M" : "L"}${x} ${-y}`).join("");
}

export function viewportFor(site: Site): Viewport {
  const xs: number[] = [];
  const ys: number[] = [];
  const add = ([x, y]: XY) => {
    xs.push(x);
    ys.push(y);
  };
  site.cameras.forEach((c) => add([c.x, c.y]));
  site.walls.forEach((w) => w.points.forEach(add));
  site.zones.forEach((z) => z.points.forEach(add));
  if (site.background) {
    add([site.background.x, site.background.y]);
    add([site.background.x + site.background.width, site.background.y + site.background.height]);
  }
  if (xs.length === 0) {
    return { centre: [20, 15], metresAcross: 50 };
  }
  const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  return { centre: [(x0 + x1) / 2, (y0 + y1) / 2], metresAcross: Math.max(20, (x1 - x0) * 1.3, (y1 - y0) * 1.6) };
}

// Grid lines a round number of metres apart, some ten across the view.
function gridStep(metresAcross: number): number {
  const rough = metresAcross / 10;
  const power = 10 ** Math.floor(Math.log10(rough));
  return [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough) ?? power * 10;
}

// The plan is drawn in layers, each item in a group of its own that is kept
// while what it is drawn from stays the same: a drag redraws the camera
// dragged and the zones whose figures change, and the browser lays out and
// paints only those. The layers lie in four drawings stacked with the same
// view, two that stay (the floor plan, the grid and the cameras' footprints
// under; the walls and the cameras over) and, above each, one with what a
// drag changes (the selected camera's footprint and the zones; the selected
// camera and what is being drawn): the browser keeps a picture of each
// drawing that stays, and a drag paints only the others.
const drawings = [
  ["background", "grid", "footprints"],
  ["defs", "footprint", "zones"],
  ["walls", "cameras"],
  ["camera", "pending"],
] as const;
type LayerName = (typeof drawings)[number][number];
interface Layer {
  group: SVGGElement;
  items: Map<string, Element>;
}
interface Layers {
  svgs: SVGSVGElement[];
  layer: Record<LayerName, Layer>;
}
const layersOf = new WeakMap<HTMLElement, Layers>();

function layers(plan: HTMLElement): Layers {
  const known = layersOf.get(plan);
  if (known && known.svgs.every((svg, i) => plan.children[i] === svg)) {
    return known;
  }
  plan.replaceChildren();
  const made: Layers = { svgs: [], layer: {} as Record<LayerName, Layer> };
  drawings.forEach((names, i) => {
    const svg = element("svg", { class: i % 2 === 0 ? "still" : "live" }, plan);
    made.svgs.push(svg);
    for (const name of names) {
      // The gap hatch is a pattern: it lives in the drawing's defs.
      const group = name === "defs" ? element("defs", {}, svg) : element("g", { class: name }, svg);
      made.layer[name] = { group: group as SVGGElement, items: new Map() };
    }
  });
  layersOf.set(plan, made);
  return made;
}

// An object's number, for a key: the engine's drawing of a camera is the
// same object for as long as it is the same.
const numbers = new WeakMap<object, number>();
let lastNumber = 0;
function numberOf(thing: object): number {
  let n = numbers.get(thing);
  if (n === undefined) {
    n = ++lastNumber;
    numbers.set(thing, n);
  }
  return n;
}

// The layer's items in order: each kept under its key, or drawn anew.
function drawLayer(layer: Layer, items: [key: string, draw: () => Element][]): void {
  const kept = new Map<string, Element>();
  const nodes: Element[] = [];
  for (const [key, draw] of items) {
    const old = layer.items.get(key);
    const node = old !== undefined && !kept.has(key) ? old : draw();
    kept.set(key, node);
    nodes.push(node);
  }
  layer.items = kept;
  const wanted = new Set(nodes);
  for (const child of [...layer.group.children]) {
    if (!wanted.has(child)) {
      child.remove();
    }
  }
  let at = layer.group.firstElementChild;
  for (const node of nodes) {
    if (node === at) {
      at = at.nextElementSibling;
    } else {
      layer.group.insertBefore(node, at);
    }
  }
}

export function drawPlan(plan: HTMLElement, site: Site, solved: SolvedSite | null, view: Viewport, drawing: Drawing): void {
  const box = plan.getBoundingClientRect();
  const aspect = box.height > 0 && box.width > 0 ? box.height / box.width : 0.7;
  const across = view.metresAcross;
  const down = across * aspect;
  const left = view.centre[0] - across / 2;
  const top = -(view.centre[1] + down / 2);
  // Set again, even to the same value, the view lays out everything in it.
  const viewBox = `${left} ${top} ${across} ${down}`;
  const { svgs, layer } = layers(plan);
  for (const svg of svgs) {
    if (svg.getAttribute("viewBox") !== viewBox) {
      svg.setAttribute("viewBox", viewBox);
    }
  }
  const unit = across / 100; // a hundredth of the view, for strokes and text

  drawLayer(layer.defs, [
    [`hatch ${unit}`, () => {
      const hatch = element("pattern", { id: "gap-hatch", patternUnits: "userSpaceOnUse", width: unit * 1.2, height: unit * 1.2, patternTransform: "rotate(45)" });
      element("line", { x1: 0, y1: 0, x2: 0, y2: unit * 1.2, stroke: "#c1121f", "stroke-width": unit * 0.35 }, hatch);
      return hatch;
    }],
  ]);

  // The floor plan is kept while it is the same object: an edit copies the
  // site, a drag moves things in it.
  const b = site.background;
  drawLayer(layer.background, b ? [[`${numberOf(b)} ${b.x} ${b.y} ${b.width} ${b.height}`, () =>
    element("image", { href: b.href, x: b.x, y: -(b.y + b.height), width: b.width, height: b.height, preserveAspectRatio: "none", opacity: 0.85 })]] : []);

  const step = gridStep(across);
  drawLayer(layer.grid, [[`${left} ${top} ${across} ${down}`, () => {
    const grid = element("g", { stroke: "#c9d1db", "stroke-width": unit * 0.08 });
    for (let x = Math.floor(left / step) * step; x <= left + across; x += step) {
      element("line", { x1: x, y1: top, x2: x, y2: top + down }, grid);
    }
    for (let y = Math.floor(top / step) * step; y <= top + down; y += step) {
      element("line", { x1: left, y1: y, x2: left + across, y2: y }, grid);
    }
    return grid;
  }]]);

  const footprint = (camera: SolvedCamera): [string, () => Element] => {
    const selected = camera.id === drawing.selected;
    const key = `${camera.id} ${numberOf(camera.bands)} ${numberOf(camera.hidden)} ${numberOf(camera.footprint)} ${selected} ${unit}`;
    return [key, () => {
      const footprints = element("g", { "data-footprint": camera.id });
      for (const band of camera.bands) {
        element("path", { d: regionsPath(band.regions), fill: band.colour, "fill-opacity": selected ? 0.7 : 0.28, stroke: "none", "data-camera": camera.id, "data-level": band.level }, footprints);
      }
      if (camera.hidden.length > 0) {
        element("path", { d: regionsPath(camera.hidden), fill: "#5c677d", "fill-opacity": selected ? 0.45 : 0.12, stroke: "none", "data-shadow": camera.id }, footprints);
      }
      if (camera.footprint.length > 0) {
        element("path", { d: ringPath(camera.footprint), fill: "none", stroke: selected ? "#1d3557" : "#6c7a89", "stroke-width": unit * (selected ? 0.3 : 0.15) }, footprints);
      }
      return footprints;
    }];
  };
  const solvedCameras = solved?.cameras ?? [];
  drawLayer(layer.footprints, solvedCameras.filter((c) => c.id !== drawing.selected).map(footprint));
  drawLayer(layer.footprint, solvedCameras.filter((c) => c.id === drawing.selected).map(footprint));

  const zoneResults = new Map((solved?.zones ?? []).map((z) => [z.id, z]));
  drawLayer(layer.zones, site.zones.map((zone) => {
    const result = zoneResults.get(zone.id);
    const colour = result === undefined ? "#495057" : result.passes ? "#2b9348" : "#c1121f";
    const selected = zone.id === drawing.selected;
    const key = JSON.stringify([zone.id, zone.points, colour, result?.share_percent, result?.gaps, selected, unit]);
    return [key, () => {
      const zones = element("g", {});
      element("path", { d: ringPath(zone.points), fill: colour, "fill-opacity": 0.08, stroke: colour, "stroke-width": unit * 0.3, "stroke-dasharray": `${unit} ${unit * 0.6}`, "data-zone": zone.id, class: selected ? "selected" : "" }, zones);
      for (const gap of result?.gaps ?? []) {
        element("path", { d: ringPath(gap.ring), fill: "url(#gap-hatch)", stroke: "#c1121f", "stroke-width": unit * 0.1, "data-gap": zone.id }, zones);
      }
      const [cx, cy] = zone.points.reduce(([ax, ay], [x, y]) => [ax + x / zone.points.length, ay + y / zone.points.length], [0, 0]);
      const label = element("text", { x: cx, y: -cy, "font-size": unit * 2, "text-anchor": "middle", fill: colour, class: "zone-label" }, zones);
      label.textContent = result ? `${zone.id}: ${result.share_percent}` : zone.id;
      return zones;
    }];
  }));

  drawLayer(layer.walls, site.walls.map((wall) => {
    const selected = wall.id === drawing.selected;
    return [JSON.stringify([wall, selected, unit]), () =>
      element("path", { d: wall.closed ? ringPath(wall.points) : linePath(wall.points), fill: "none", stroke: selected ? "#e76f51" : "#212529", "stroke-width": unit * 0.6, "stroke-linecap": "round", "data-wall": wall.id })];
  }));

  const verdicts = new Map((solved?.cameras ?? []).map((c) => [c.id, c.verdict]));
  const mark = (camera: Camera): [string, () => Element] => {
    const verdict = verdicts.get(camera.id);
    const colour = verdict === "pass" ? "#2b9348" : verdict === "fail" ? "#c1121f" : verdict === "error" ? "#9d0208" : "#1d3557";
    const radians = (camera.bearing * Math.PI) / 180;
    // The handle sits on the point the camera is aimed at.
    const handle: XY = aimedPoint(camera) ?? [camera.x + Math.sin(radians) * unit * 5, camera.y + Math.cos(radians) * unit * 5];
    const selected = camera.id === drawing.selected;
    return [`${camera.id} ${camera.x} ${camera.y} ${handle} ${colour} ${selected} ${unit}`, () => {
      const cameras = element("g", {});
      element("line", { x1: camera.x, y1: -camera.y, x2: handle[0], y2: -handle[1], stroke: colour, "stroke-width": unit * 0.3 }, cameras);
      element("circle", { cx: handle[0], cy: -handle[1], r: unit * 0.9, fill: "#fff", stroke: colour, "stroke-width": unit * 0.3, "data-handle": camera.id, class: "handle" }, cameras);
      element("circle", { cx: camera.x, cy: -camera.y, r: unit * 1.3, fill: colour, stroke: selected ? "#ffb703" : "#fff", "stroke-width": unit * 0.4, "data-camera-mark": camera.id, class: "camera" }, cameras);
      const label = element("text", { x: camera.x + unit * 1.8, y: -camera.y - unit * 1.5, "font-size": unit * 1.8, fill: "#1d3557", class: "camera-label" }, cameras);
      label.textContent = camera.id;
      return cameras;
    }];
  };
  drawLayer(layer.cameras, site.cameras.filter((c) => c.id !== drawing.selected).map(mark));
  drawLayer(layer.camera, site.cameras.filter((c) => c.id === drawing.selected).map(mark));

  drawLayer(layer.pending, drawing.pending.length === 0 ? [] : [[JSON.stringify([drawing.tool, drawing.pending, unit]), () => {
    const colour = drawing.tool === "scale" ? "#e76f51" : "#1d3557";
    const pending = element("g", {});
    element("path", { d: linePath(drawing.pending), fill: "none", stroke: colour, "stroke-width": unit * 0.3, "stroke-dasharray": `${unit} ${unit * 0.5}` }, pending);
    for (const [x, y] of drawing.pending) {
      element("circle", { cx: x, cy: -y, r: unit * 0.6, fill: colour }, pending);
    }
    return pending;
  }]]);
}

// A pointer's position on the plan, in metres, and a point of the plan on
// the screen: every drawing of the plan has the same view.
export function planPoint(plan: HTMLElement, clientX: number, clientY: number): XY {
  const matrix = layers(plan).svgs[0].getScreenCTM();
  if (matrix === null) {
    return [0, 0];
  }
  const p = new DOMPoint(clientX, clientY).matrixTransform(matrix.inverse());
  return [p.x, -p.y];
}

export function screenPoint(plan: HTMLElement, [x, y]: XY): XY {
  const matrix = layers(plan).svgs[0].getScreenCTM();
  const p = new DOMPoint(x, -y).matrixTransform(matrix ?? undefined);
  return [p.x, p.y];
}
