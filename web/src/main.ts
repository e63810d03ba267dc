import { Engine, SolvedSite } from "./engine";
import { History, keepSite, keptSite } from "./history";
import {
  Camera,
  Site,
  Zone,
  SiteFileError,
  XY,
  bearingTowards,
  cameraFieldNames,
  defaultCameraFields,
  nextId,
  siteFromGeoJson,
  siteToCsv,
  siteToGeoJson,
} from "./model";
import { Drawing, Viewport, drawPlan, planPoint, screenPoint, viewportFor } from "./view";

function byId<T extends HTMLElement | SVGElement>(id: string): T {
  const found = document.getElementById(id);
  if (found === null) {
    throw new Error(`the page has no #${id}`);
  }
  return found as unknown as T;
}

const plan = byId<HTMLDivElement>("plan");
const messageLine = byId<HTMLParagraphElement>("message");
const status = byId<HTMLParagraphElement>("status");
const selectionPanel = byId<HTMLElement>("selection");
const zoneTable = byId<HTMLTableElement>("zone-table");
const scalePanel = byId<HTMLElement>("scale-panel");
const siteSummary = byId<HTMLParagraphElement>("site-summary");

let engine: Engine | null = null;
const history = new History(keptSite());
let solved: SolvedSite | null = null;
let view: Viewport = viewportFor(history.site);
const drawing: Drawing = { tool: "select", selected: null, pending: [] };
let frameAsked = false;
// The time the last solve and drawing took, for the benchmark to read.
let lastFrameMs = 0;

// One message line: what the engine says of the site goes when the site is
// mended; what the page says of an action stays until the next message.
function say(text: string, from: "engine" | "page" = "page"): void {
  messageLine.textContent = text;
  messageLine.hidden = text === "";
  messageLine.dataset.from = from;
}

// Every change ends here: solve with the engine, draw, keep the work.
function refresh(): void {
  if (frameAsked) {
    return;
  }
  frameAsked = true;
  requestAnimationFrame(() => {
    frameAsked = false;
    const started = performance.now();
    const site = history.site;
    if (engine !== null) {
      try {
        solved = engine.solveSite(site);
        // A camera that is not one yet is drawn without figures, and named here.
        const wrong = solved.cameras.filter((c) => c.verdict === "error");
        if (wrong.length > 0) {
          say(wrong.length === 1 ? wrong[0].line : `${wrong[0].line} (and ${wrong.length - 1} more cameras)`, "engine");
        } else if (messageLine.dataset.from === "engine") {
          say("");
        }
      } catch (failure) {
        // The site stays as typed; only the figures wait for a camera that is one.
        const message = failure instanceof Error ? failure.message : String(failure);
        // The command's advice, said the page's way.
        const standard = /run with --standard (\S+)$/.exec(message);
        say(standard ? `${message} (here: choose ${standard[1]} under Detail levels)` : message, "engine");
        solved = null;
      }
    }
    syncStandard();
    drawPlan(plan, site, solved, view, drawing);
    showSelection();
    showZones();
    showLegend();
    lastFrameMs = performance.now() - started;
    keepSoon();
  });
}

// The work is kept in the browser once the changes pause, and when the page
// goes: a drag writes the site once, not on every frame (with a floor plan
// in it, a write is the picture's megabytes).
let keepTimer: number | undefined;

function keepSoon(): void {
  window.clearTimeout(keepTimer);
  keepTimer = window.setTimeout(keepNow, 300);
}

function keepNow(): void {
  if (keepTimer === undefined) {
    return;
  }
  window.clearTimeout(keepTimer);
  keepTimer = undefined;
  if (!keepSite(history.site)) {
    status.textContent = "The browser would not keep this site (its storage is full): save it to a file";
  }
}

window.addEventListener("pagehide", keepNow);
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") {
    keepNow();
  }
});

// ---- the set of detail levels ----

const standardChoice = byId<HTMLSelectElement>("standard");

// Every set's levels by name, their densities.
const standardLevels = new Map<string, number>();

function showStandards(loaded: Engine): void {
  const standards = loaded.standards();
  for (const standard of standards) {
    standard.levels.forEach((level) => standardLevels.set(level.name, level.ppm));
  }
  standardChoice.replaceChildren(
    ...standards.map((standard) => {
      const option = document.createElement("option");
      // The default is named by no standard in the file: the command's own.
      option.value = standard.default ? "" : standard.year;
      option.textContent = standard.default ? `${standard.year} (teleopt-calc's default)` : standard.year;
      return option;
    }),
  );
  syncStandard();
}

function syncStandard(): void {
  const wanted = history.site.standard;
  const known = [...standardChoice.options].find((o) => o.value === wanted || o.textContent?.startsWith(`${wanted} `));
  standardChoice.value = known ? known.value : "";
}

standardChoice.addEventListener("change", () => {
  history.change((site) => (site.standard = standardChoice.value));
  refresh();
});

// ---- the side panel ----

// The panel is built when what it shows changes (another item, a camera
// aimed another way) and otherwise brought up to date in place: a drag
// lays out only the figures that moved, and a field being typed in keeps
// its text and its focus.
let panelInputs: { input: HTMLInputElement; value: () => string }[] = [];
let sideViewShown = "";

function setText(element: HTMLElement, text: string): void {
  if (element.textContent !== text) {
    element.textContent = text;
  }
}

function setClass(element: HTMLElement, name: string): void {
  if (element.className !== name) {
    element.className = name;
  }
}

function field(label: string, value: () => string, onChange: (value: string) => void, type = "text"): HTMLLabelElement {
  const row = document.createElement("label");
  row.className = "field";
  row.append(label);
  const input = document.createElement("input");
  input.type = type;
  if (type === "number") {
    input.step = "any";
  }
  input.value = value();
  input.name = label;
  input.addEventListener("change", () => onChange(input.value));
  row.append(input);
  panelInputs.push({ input, value });
  return row;
}

function heading(text: string): HTMLHeadingElement {
  const h = document.createElement("h2");
  h.textContent = text;
  return h;
}

function button(text: string, action: () => void): HTMLButtonElement {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = text;
  b.addEventListener("click", action);
  return b;
}

function showSelection(): void {
  const site = history.site;
  const camera = site.cameras.find((c) => c.id === drawing.selected);
  const wall = site.walls.find((w) => w.id === drawing.selected);
  const zone = site.zones.find((z) => z.id === drawing.selected);
  const showing = camera ? `camera ${camera.id} ${camera.aim ? "aimed" : "bearing"}` : wall ? `wall ${wall.id}` : zone ? `zone ${zone.id}` : "nothing";
  if (selectionPanel.dataset.showing === showing) {
    for (const { input, value } of panelInputs) {
      const wanted = value();
      if (input !== document.activeElement && input.value !== wanted) {
        input.value = wanted;
      }
    }
    updateVerdict(camera, zone);
    return;
  }
  selectionPanel.dataset.showing = showing;
  panelInputs = [];
  sideViewShown = "";
  selectionPanel.replaceChildren();
  // The fields read the site as it is when they are shown again.
  const id = drawing.selected;
  const cameraNow = () => history.site.cameras.find((c) => c.id === id);
  const wallNow = () => history.site.walls.find((w) => w.id === id);
  const zoneNow = () => history.site.zones.find((z) => z.id === id);
  if (camera) {
    selectionPanel.append(heading(`Camera ${camera.id}`));
    selectionPanel.append(
      field("id", () => cameraNow()?.id ?? "", (value) => renameCamera(camera.id, value)),
      field("x (m)", () => String(cameraNow()?.x ?? ""), (value) => editCamera(camera.id, (c) => moveCamera(c, Number(value), c.y)), "number"),
      field("y (m)", () => String(cameraNow()?.y ?? ""), (value) => editCamera(camera.id, (c) => moveCamera(c, c.x, Number(value))), "number"),
    );
    if (camera.aim) {
      const aim = () => cameraNow()?.aim ?? [NaN, NaN];
      selectionPanel.append(
        field("aimed at x (m)", () => String(aim()[0]), (value) => editCamera(camera.id, (c) => aimCamera(c, [Number(value), c.aim?.[1] ?? NaN])), "number"),
        field("aimed at y (m)", () => String(aim()[1]), (value) => editCamera(camera.id, (c) => aimCamera(c, [c.aim?.[0] ?? NaN, Number(value)])), "number"),
      );
    } else {
      selectionPanel.append(
        field("bearing (deg)", () => String(Math.round((cameraNow()?.bearing ?? NaN) * 10) / 10), (value) => editCamera(camera.id, (c) => (c.bearing = Number(value))), "number"),
      );
    }
    for (const name of cameraFieldNames) {
      selectionPanel.append(field(name, () => cameraNow()?.fields[name] ?? "", (value) => editCamera(camera.id, (c) => setField(c, name, value))));
    }
    const verdict = document.createElement("p");
    verdict.className = "verdict";
    const fix = document.createElement("p");
    fix.className = "fix";
    const sideView = document.createElement("div");
    sideView.className = "side-view";
    const buttons = document.createElement("div");
    buttons.className = "row-buttons";
    buttons.append(button("Duplicate", duplicateSelected), button("Delete", deleteSelected));
    selectionPanel.append(verdict, fix, sideView, buttons);
  } else if (wall) {
    selectionPanel.append(
      heading(`Wall ${wall.id}`),
      field("height (m, empty: taller than every camera)", () => wallNow()?.height ?? "", (value) => {
        history.change((s) => {
          const w = s.walls.find((x) => x.id === wall.id);
          if (w) w.height = value;
        });
        refresh();
      }),
    );
    const buttons = document.createElement("div");
    buttons.className = "row-buttons";
    buttons.append(button("Delete", deleteSelected));
    selectionPanel.append(buttons);
  } else if (zone) {
    const edit = (change: (z: Zone) => void) => {
      history.change((s) => {
        const z = s.zones.find((x) => x.id === zone.id);
        if (z) change(z);
      });
      refresh();
    };
    selectionPanel.append(
      heading(`Zone ${zone.id}`),
      field("level", () => zoneNow()?.level ?? "", (value) => edit((z) => (z.level = value))),
      field("ppm", () => zoneNow()?.ppm ?? "", (value) => edit((z) => (z.ppm = value))),
      field("target height (m)", () => zoneNow()?.targetHeight ?? "", (value) => edit((z) => (z.targetHeight = value))),
      field("required (%)", () => zoneNow()?.required ?? "", (value) => edit((z) => (z.required = value))),
    );
    const line = document.createElement("p");
    line.className = "verdict";
    const buttons = document.createElement("div");
    buttons.className = "row-buttons";
    buttons.append(button("Delete", deleteSelected));
    selectionPanel.append(line, buttons);
  } else {
    selectionPanel.append(heading("Nothing selected"));
    const hint = document.createElement("p");
    hint.className = "hint";
    hint.textContent = "Place a camera, draw a wall or a zone, or open a site.";
    selectionPanel.append(hint);
  }
  updateVerdict(camera, zone);
}

// The engine's words on what is selected: its line, its fix, its side view.
function updateVerdict(camera: Camera | undefined, zone: Zone | undefined): void {
  const verdict = selectionPanel.querySelector<HTMLParagraphElement>(".verdict");
  if (zone && verdict) {
    const result = solved?.zones.find((z) => z.id === zone.id);
    setClass(verdict, result ? `verdict ${result.passes ? "pass" : "fail"}` : "verdict");
    setText(verdict, result?.line ?? "");
    verdict.hidden = !result;
    return;
  }
  const sideView = selectionPanel.querySelector<HTMLDivElement>(".side-view");
  if (!camera || !verdict || !sideView) {
    return;
  }
  const result = solved?.cameras.find((c) => c.id === camera.id);
  setClass(verdict, `verdict ${result?.verdict ?? ""}`);
  setText(verdict, result?.line ?? "");
  const fix = selectionPanel.querySelector<HTMLParagraphElement>(".fix");
  if (fix) {
    setText(fix, result?.fix ? `To pass: ${result.fix}` : "");
    fix.hidden = !result?.fix;
  }
  // The engine's own picture, written by the report's writer.
  const picture = result?.side_view_svg ?? "";
  if (picture !== sideViewShown) {
    sideView.innerHTML = picture;
    sideViewShown = picture;
  }
}

// The bands' colours, as the report's legend has them.
let legendShown = "";
function showLegend(): void {
  const levels = solved?.levels ?? [];
  const key = JSON.stringify(levels);
  if (key === legendShown) {
    return;
  }
  legendShown = key;
  byId<HTMLUListElement>("legend").replaceChildren(
    ...levels.map((level) => {
      const item = document.createElement("li");
      const swatch = document.createElement("span");
      swatch.className = "swatch";
      swatch.style.background = level.colour;
      item.append(swatch, `${level.name} ${level.ppm} px/m`);
      return item;
    }),
  );
}

// A row a zone; a row whose zone's figures stayed is left as it is.
function showZones(): void {
  setText(siteSummary, solved?.summary ?? "");
  const body = zoneTable.tBodies[0];
  const zones = history.site.zones;
  while (body.rows.length > zones.length) {
    body.rows[body.rows.length - 1].remove();
  }
  while (body.rows.length < zones.length) {
    body.insertRow().insertCell();
  }
  const results = new Map((solved?.zones ?? []).map((z) => [z.id, z]));
  zones.forEach((zone, i) => {
    const result = results.get(zone.id);
    const cell = body.rows[i].cells[0];
    setClass(cell, result ? (result.passes ? "pass" : "fail") : "");
    setText(cell, result?.line ?? zone.id);
    if (cell.dataset.zone !== zone.id) {
      cell.dataset.zone = zone.id;
    }
  });
}

// ---- edits ----

// A camera aimed at a point keeps looking at it wherever it goes.
function moveCamera(camera: Camera, x: number, y: number): void {
  camera.x = x;
  camera.y = y;
  if (camera.aim) {
    camera.bearing = bearingTowards([x, y], camera.aim);
  }
}

function aimCamera(camera: Camera, at: XY): void {
  camera.aim = at;
  camera.bearing = bearingTowards([camera.x, camera.y], at);
}

function setField(camera: Camera, name: string, value: string): void {
  if (value.trim() === "") {
    delete camera.fields[name];
  } else {
    camera.fields[name] = value.trim();
  }
}

function editCamera(id: string, change: (camera: Camera) => void): void {
  history.change((site) => {
    const camera = site.cameras.find((c) => c.id === id);
    if (camera) change(camera);
  });
  refresh();
}

function renameCamera(id: string, wanted: string): void {
  const name = wanted.trim();
  if (name === "" || history.site.cameras.some((c) => c.id === name)) {
    say(name === "" ? "A camera needs a name" : `There is a camera ${name} already`);
    selectionPanel.dataset.showing = "";
    refresh();
    return;
  }
  editCamera(id, (c) => (c.id = name));
  drawing.selected = name;
}

// A new camera's or zone's level: the default one when the site's set has
// it, else the level of the site's set nearest to it in density.
function defaultLevel(): string {
  const wanted = defaultCameraFields.level;
  const levels = solved?.levels ?? [];
  if (levels.length === 0 || levels.some((level) => level.name === wanted)) {
    return wanted;
  }
  const known = standardLevels.get(wanted);
  if (known === undefined) {
    return wanted;
  }
  const apart = (ppm: number) => Math.abs(Math.log(ppm / known));
  return levels.reduce((best, level) => (apart(level.ppm) < apart(best.ppm) ? level : best)).name;
}

// A pointer is as fine as a centimetre on the plan.
function toCentimetre([x, y]: XY): XY {
  return [Math.round(x * 100) / 100, Math.round(y * 100) / 100];
}

function placeCamera(clicked: XY): void {
  const at = toCentimetre(clicked);
  const id = nextId(history.site.cameras.map((c) => c.id), "cam");
  history.change((site) => site.cameras.push({ id, x: at[0], y: at[1], bearing: 0, aim: null, fields: { ...defaultCameraFields, level: defaultLevel() } }));
  drawing.selected = id;
  refresh();
}

function duplicateSelected(): void {
  const camera = history.site.cameras.find((c) => c.id === drawing.selected);
  if (!camera) {
    return;
  }
  const id = nextId(history.site.cameras.map((c) => c.id), "cam");
  history.change((site) => site.cameras.push({ ...structuredClone(camera), id, x: camera.x + 2, y: camera.y - 2 }));
  drawing.selected = id;
  refresh();
}

function deleteSelected(): void {
  const id = drawing.selected;
  if (id === null) {
    return;
  }
  history.change((site) => {
    site.cameras = site.cameras.filter((c) => c.id !== id);
    site.walls = site.walls.filter((w) => w.id !== id);
    site.zones = site.zones.filter((z) => z.id !== id);
  });
  drawing.selected = null;
  refresh();
}

function finishPending(): void {
  const points = drawing.pending;
  if (drawing.tool === "wall" && points.length >= 2) {
    const id = nextId(history.site.walls.map((w) => w.id), "wall");
    history.change((site) => site.walls.push({ id, points, height: "", closed: false }));
    drawing.selected = id;
  } else if (drawing.tool === "zone" && points.length >= 3) {
    const id = nextId(history.site.zones.map((z) => z.id), "zone");
    history.change((site) => site.zones.push({ id, points, level: defaultLevel(), ppm: "", targetHeight: "", required: "" }));
    drawing.selected = id;
  }
  drawing.pending = [];
  refresh();
}

function chooseTool(tool: string): void {
  drawing.tool = tool;
  drawing.pending = [];
  scalePanel.hidden = true;
  for (const b of document.querySelectorAll<HTMLButtonElement>("#tools button")) {
    b.setAttribute("aria-pressed", String(b.dataset.tool === tool));
  }
  refresh();
}

// ---- the pointer on the plan ----

type Drag = { kind: "move" | "aim"; id: string; from: XY; start: XY } | { kind: "pan"; from: XY; centre: XY };
let drag: Drag | null = null;

plan.addEventListener("pointerdown", (event) => {
  const at = planPoint(plan, event.clientX, event.clientY);
  const target = event.target as Element;
  const handle = target.getAttribute("data-handle");
  const mark = target.getAttribute("data-camera-mark");
  if (drawing.tool === "select" && (handle || mark)) {
    const id = (handle ?? mark) as string;
    const camera = history.site.cameras.find((c) => c.id === id);
    if (camera) {
      drawing.selected = id;
      history.beginGesture();
      drag = { kind: handle ? "aim" : "move", id, from: at, start: [camera.x, camera.y] };
      plan.setPointerCapture(event.pointerId);
      refresh();
    }
    return;
  }
  if (drawing.tool === "select") {
    const hit = target.getAttribute("data-wall") ?? target.getAttribute("data-zone");
    drawing.selected = hit;
    if (!hit) {
      drag = { kind: "pan", from: [event.clientX, event.clientY], centre: view.centre };
      plan.setPointerCapture(event.pointerId);
    }
    refresh();
    return;
  }
  if (drawing.tool === "camera") {
    placeCamera(at);
  } else if (drawing.tool === "wall" || drawing.tool === "zone") {
    drawing.pending = [...drawing.pending, at];
    if (event.detail >= 2) {
      drawing.pending.pop();
      finishPending();
    }
  } else if (drawing.tool === "scale") {
    drawing.pending = drawing.pending.length >= 2 ? [at] : [...drawing.pending, at];
    scalePanel.hidden = drawing.pending.length < 2;
    if (!scalePanel.hidden) {
      scalePanel.querySelector<HTMLInputElement>("input")?.focus();
    }
  }
  refresh();
});

plan.addEventListener("pointermove", (event) => {
  if (drag === null) {
    return;
  }
  if (drag.kind === "pan") {
    const metresPerPixel = view.metresAcross / plan.getBoundingClientRect().width;
    view = { ...view, centre: [drag.centre[0] - (event.clientX - drag.from[0]) * metresPerPixel, drag.centre[1] + (event.clientY - drag.from[1]) * metresPerPixel] };
    refresh();
    return;
  }
  const at = planPoint(plan, event.clientX, event.clientY);
  const { id, from, start } = drag;
  const kind = drag.kind;
  history.adjust((site) => {
    const camera = site.cameras.find((c) => c.id === id);
    if (!camera) return;
    if (kind === "move") {
      const [x, y] = toCentimetre([start[0] + at[0] - from[0], start[1] + at[1] - from[1]]);
      moveCamera(camera, x, y);
    } else if (camera.aim) {
      aimCamera(camera, toCentimetre(at));
    } else {
      // Aimed at the point: its bearing, and its distance when it has one.
      camera.bearing = bearingTowards([camera.x, camera.y], at);
      if (camera.fields.distance !== undefined) {
        camera.fields.distance = String(Math.max(0.1, Math.round(Math.hypot(at[0] - camera.x, at[1] - camera.y) * 100) / 100));
      }
    }
  });
  refresh();
});

for (const end of ["pointerup", "pointercancel"]) {
  plan.addEventListener(end, () => {
    drag = null;
  });
}

plan.addEventListener("wheel", (event) => {
  event.preventDefault();
  const at = planPoint(plan, event.clientX, event.clientY);
  const factor = event.deltaY > 0 ? 1.15 : 1 / 1.15;
  const across = Math.min(5000, Math.max(2, view.metresAcross * factor));
  const k = across / view.metresAcross;
  view = { centre: [at[0] + (view.centre[0] - at[0]) * k, at[1] + (view.centre[1] - at[1]) * k], metresAcross: across };
  refresh();
}, { passive: false });

// ---- keys ----

document.addEventListener("keydown", (event) => {
  const typing = event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement;
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && key === "z" && !typing) {
    event.preventDefault();
    if (event.shiftKey ? history.redo() : history.undo()) {
      selectionPanel.dataset.showing = "";
      refresh();
    }
    return;
  }
  if (typing) {
    return;
  }
  if (event.key === "Delete" || event.key === "Backspace") {
    deleteSelected();
  } else if (event.key === "Enter") {
    finishPending();
  } else if (event.key === "Escape") {
    chooseTool("select");
  } else if (event.key.startsWith("Arrow") && drawing.selected) {
    // A nudge of 10 cm, or a metre with Shift.
    const step = event.shiftKey ? 1 : 0.1;
    const [dx, dy] = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, step], ArrowDown: [0, -step] }[event.key] ?? [0, 0];
    event.preventDefault();
    editCamera(drawing.selected, (c) => moveCamera(c, c.x + dx, c.y + dy));
  }
});

// ---- files ----

function download(name: string, type: string, content: string): void {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([content], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function readFile(input: HTMLInputElement, as: "text" | "dataURL"): Promise<{ name: string; content: string } | null> {
  const file = input.files?.[0];
  input.value = "";
  if (!file) {
    return Promise.resolve(null);
  }
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve({ name: file.name, content: String(reader.result) });
    reader.onerror = () => reject(new Error(`${file.name} could not be read`));
    if (as === "text") reader.readAsText(file);
    else reader.readAsDataURL(file);
  });
}

byId<HTMLInputElement>("site-file").addEventListener("change", async (event) => {
  try {
    const file = await readFile(event.target as HTMLInputElement, "text");
    if (!file) return;
    const site = siteFromGeoJson(file.content);
    try {
      engine?.checkSite(file.content);
    } catch (failure) {
      throw new SiteFileError(failure instanceof Error ? failure.message : String(failure));
    }
    // A site without a floor plan of its own goes on the one on the page.
    site.background ??= history.site.background;
    history.replace(site);
    drawing.selected = null;
    view = viewportFor(site);
    say("");
    status.textContent = `Opened ${file.name}`;
  } catch (failure) {
    // The site on the page stays as it was.
    say(failure instanceof SiteFileError ? `That file is not a site: ${failure.message}` : String(failure));
  }
  refresh();
});

byId<HTMLInputElement>("plan-file").addEventListener("change", async (event) => {
  try {
    const file = await readFile(event.target as HTMLInputElement, "dataURL");
    if (!file) return;
    const image = new Image();
    await new Promise<void>((resolve, reject) => {
      image.onload = () => resolve();
      image.onerror = () => reject(new Error(`${file.name} is not a picture this browser can show`));
      image.src = file.content;
    });
    // Until its scale is set, a pixel is taken as 5 cm.
    const metresPerPixel = 0.05;
    const width = image.naturalWidth * metresPerPixel;
    const height = image.naturalHeight * metresPerPixel;
    history.change((site) => {
      site.background = { href: file.content, x: 0, y: 0, width, height, pixelsAcross: image.naturalWidth, pixelsDown: image.naturalHeight };
    });
    view = viewportFor(history.site);
    status.textContent = `Floor plan ${file.name}: set its scale with the Scale tool`;
    chooseTool("scale");
  } catch (failure) {
    say(failure instanceof Error ? failure.message : String(failure));
  }
  refresh();
});

byId<HTMLFormElement>("scale-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const input = (event.target as HTMLFormElement).querySelector<HTMLInputElement>("input");
  const distance = Number(input?.value);
  const [a, b] = drawing.pending;
  const measured = a && b ? Math.hypot(b[0] - a[0], b[1] - a[1]) : 0;
  if (!(distance > 0) || !Number.isFinite(distance)) {
    say("The distance between the two points is a length above zero");
    return;
  }
  if (measured === 0 || !history.site.background) {
    say("Click two different points of the floor plan first");
    return;
  }
  const k = distance / measured;
  history.change((site) => {
    const bg = site.background;
    if (bg) {
      site.background = { ...bg, x: bg.x * k, y: bg.y * k, width: bg.width * k, height: bg.height * k };
    }
  });
  say("");
  status.textContent = `Scale set: ${(history.site.background!.width / history.site.background!.pixelsAcross * 100).toFixed(2)} cm a pixel`;
  view = viewportFor(history.site);
  chooseTool("select");
});

byId<HTMLButtonElement>("save-site").addEventListener("click", () => download("site.geojson", "application/geo+json", siteToGeoJson(history.site)));
byId<HTMLButtonElement>("export-csv").addEventListener("click", () => download("site.csv", "text/csv", siteToCsv(history.site)));
byId<HTMLButtonElement>("undo").addEventListener("click", () => history.undo() && refresh());
byId<HTMLButtonElement>("redo").addEventListener("click", () => history.redo() && refresh());
byId<HTMLButtonElement>("print-report").addEventListener("click", () => {
  if (engine === null) return;
  try {
    const html = engine.siteReport(siteToGeoJson(history.site));
    const frame = document.createElement("iframe");
    frame.style.display = "none";
    frame.srcdoc = html;
    frame.onload = () => {
      frame.contentWindow?.print();
      setTimeout(() => frame.remove(), 1000);
    };
    document.body.append(frame);
  } catch (failure) {
    say(failure instanceof Error ? failure.message : String(failure));
  }
});
for (const b of document.querySelectorAll<HTMLButtonElement>("#tools button")) {
  b.addEventListener("click", () => chooseTool(b.dataset.tool ?? "select"));
}
window.addEventListener("resize", refresh);

// For tests and the benchmark: the page's own state, read-only.
Object.assign(window, {
  planner: {
    site: () => history.site,
    solved: () => solved,
    lastFrameMs: () => lastFrameMs,
    geoJson: () => siteToGeoJson(history.site),
    // Where a point of the plan is on the screen, for a test's pointer.
    toScreen: (at: XY) => screenPoint(plan, at),
    report: () => (engine ? engine.siteReport(siteToGeoJson(history.site)) : ""),
    open: (text: string) => {
      history.replace(siteFromGeoJson(text));
      view = viewportFor(history.site);
      refresh();
    },
  },
});

// A site written into the page (teleopt-calc planner SITE) opens over the
// work this browser kept, which Undo brings back.
const siteInPage = document.getElementById("site-in-page")?.textContent?.trim() ?? "";
if (siteInPage !== "") {
  try {
    history.replace(siteFromGeoJson(siteInPage));
    view = viewportFor(history.site);
    status.textContent = "Opened the site written into this page";
  } catch (failure) {
    say(failure instanceof SiteFileError ? `The site written into this page is not a site: ${failure.message}` : String(failure));
  }
}

chooseTool("select");
Engine.load()
  .then((loaded) => {
    engine = loaded;
    showStandards(loaded);
    status.textContent = "Figures by the engine of teleopt-calc";
    refresh();
  })
  .catch((failure) => {
    status.textContent = `The engine did not start: ${failure}`;
  });

export type { Site };
