// The planner page under a drag: a site of 200 cameras, 100 walls and 20
// zones opened in the page in Debian's chromium (playwright-core), one
// camera dragged across 60 pointer moves, each frame timed in the page with
// performance.now(). Every figure is printed beside a simple peer's,
// measured in the same run, and the figures the page shows after the drag
// are held against teleopt-calc's for the same site.
// Usage: node bench/planner_drag.mjs [BUILD]  (BUILD defaults to build/)
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { isDeepStrictEqual } from "node:util";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? join(here, "..", "build"));
const pagePath = join(build, "teleopt-planner.html");
const calcPath = join(build, "teleopt-calc");
const enginePath = join(build, "web", "engine.mjs");
// playwright-core is the page's own npm package.
const { chromium } = createRequire(join(here, "..", "web", "package.json"))("playwright-core");
const browserPath = [process.env.TELEOPT_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"].find(
  (path) => path && existsSync(path),
);
for (const [what, path] of [["the page", pagePath], ["teleopt-calc", calcPath], ["chromium", browserPath]]) {
  if (!path || !existsSync(path)) {
    console.error(`planner_drag: ${what} is missing (${path ?? "set TELEOPT_CHROMIUM"})`);
    process.exit(2);
  }
}

const moves = 60;
const openings = 5;

// ---- the site: seeded, some 300 x 200 m ----

function generator(seed) {
  // mulberry32: small and the same on every machine.
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    uniform: (lo, hi) => lo + (hi - lo) * next(),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
  };
}

const round2 = (v) => Math.round(v * 100) / 100;

function largeSite(seed = 26) {
  const rng = generator(seed);
  const features = [];
  const cameras = [
    { format: "1/2.8", resolution: "1920x1080", lenses: ["2.8", "4", "6", "8", "12"] },
    { format: "1/2.8", resolution: "2560x1440", lenses: ["2.8", "4", "6"] },
    { format: "1/1.8", resolution: "3840x2160", lenses: ["4", "6", "8"] },
  ];
  const cameraLevels = ["overview", "outline", "discern", "perceive", "characterise"];
  for (let i = 0; i < 200; ++i) {
    const kind = rng.pick(cameras);
    const properties = {
      id: `cam-${i + 1}`,
      bearing: round2(rng.uniform(0, 360)),
      format: kind.format,
      resolution: kind.resolution,
      lens: rng.pick(kind.lenses),
      height: String(round2(rng.uniform(3, 6))),
      distance: String(round2(rng.uniform(6, 30))),
      level: rng.pick(cameraLevels),
    };
    features.push({
      type: "Feature",
      geometry: { type: "Point", coordinates: [round2(rng.uniform(0, 300)), round2(rng.uniform(0, 200))] },
      properties,
    });
  }
  for (let i = 0; i < 100; ++i) {
    const x = rng.uniform(0, 300);
    const y = rng.uniform(0, 200);
    const length = rng.uniform(5, 30);
    const angle = rng.uniform(0, Math.PI);
    const properties = { kind: "wall", id: `wall-${i + 1}` };
    if (rng.chance(0.5)) properties.height = String(round2(rng.uniform(1.8, 4)));
    const points = [[x, y], [x + length * Math.cos(angle), y + length * Math.sin(angle)]];
    // Some walls turn a corner, as a fence or a building's side does.
    if (rng.chance(0.3)) points.push([points[1][0] - length * 0.5 * Math.sin(angle), points[1][1] + length * 0.5 * Math.cos(angle)]);
    features.push({ type: "Feature", geometry: { type: "LineString", coordinates: points.map((p) => p.map(round2)) }, properties });
  }
  const zoneLevels = ["overview", "outline", "discern", "perceive", "characterise"];
  for (let i = 0; i < 20; ++i) {
    const x = rng.uniform(0, 260);
    const y = rng.uniform(0, 160);
    const w = rng.uniform(8, 40);
    const h = rng.uniform(8, 40);
    const ring = [[x, y], [x + w, y], [x + w, y + h], [x, y + h], [x, y]].map((p) => p.map(round2));
    const properties = { kind: "zone", id: `zone-${i + 1}`, level: rng.pick(zoneLevels) };
    if (rng.chance(0.6)) properties.required = String(rng.pick([80, 90, 95, 98]));
    features.push({ type: "Feature", geometry: { type: "Polygon", coordinates: [ring] }, properties });
  }
  return { type: "FeatureCollection", features };
}

// ---- figures ----

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const lo = Math.floor(at);
  const hi = Math.ceil(at);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - lo);
}
const median = (values) => quantile(values, 0.5);
const ms = (v) => `${v.toFixed(2)} ms`;

const work = mkdtempSync(join(tmpdir(), "planner-drag-"));
const failures = [];
try {
  const site = largeSite();
  const sitePath = join(work, "site.geojson");
  const siteText = JSON.stringify(site);
  writeFileSync(sitePath, siteText);

  // The native peer: teleopt-calc solving the same site, the whole run.
  const nativeRuns = [];
  for (let i = 0; i < 5; ++i) {
    const started = process.hrtime.bigint();
    const run = spawnSync(calcPath, ["plan", "--site", sitePath, "--grid", "--jobs", "1"], { encoding: "utf8" });
    nativeRuns.push(Number(process.hrtime.bigint() - started) / 1e6);
    if (run.status !== 0 && run.status !== 1) throw new Error(`plan --site failed: ${run.stderr}`);
  }

  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });

    // ---- opening: navigation to the engine loaded, and a blank page as large ----
    const pageUrl = pathToFileURL(pagePath).href;
    const pageBytes = statSync(pagePath).size;
    const blankPath = join(work, "blank.html");
    // A page of the same size that runs nothing: a comment holds the bytes.
    const blankHead = "<!doctype html><html><head><meta charset=utf-8><title>blank</title></head><body><!--";
    const blankTail = "--></body></html>";
    writeFileSync(blankPath, blankHead + "x".repeat(Math.max(0, pageBytes - blankHead.length - blankTail.length)) + blankTail);
    const opening = [];
    const blankOpening = [];
    for (let i = 0; i < openings; ++i) {
      const page = await context.newPage();
      // The moment the page says its engine is there, from navigation's start.
      await page.addInitScript(() => {
        new MutationObserver((_, observer) => {
          if (document.getElementById("status")?.textContent?.startsWith("Figures by the engine")) {
            window.engineLoadedMs = performance.now();
            observer.disconnect();
          }
        }).observe(document, { subtree: true, childList: true, characterData: true });
      });
      await page.goto(pageUrl);
      await page.waitForFunction(() => window.engineLoadedMs !== undefined, null, { timeout: 10000 });
      opening.push(await page.evaluate(() => window.engineLoadedMs));
      await page.close();
      const blank = await context.newPage();
      await blank.goto(pathToFileURL(blankPath).href, { waitUntil: "load" });
      blankOpening.push(await blank.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd));
      await blank.close();
    }

    // ---- the drag ----
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(pageUrl);
    await page.getByText("Figures by the engine of teleopt-calc").waitFor({ timeout: 10000 });
    const settle = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await page.evaluate((text) => window.planner.open(text), siteText);
    await settle();
    const opened = await page.evaluate(() => ({ cameras: window.planner.solved()?.cameras.length, zones: window.planner.solved()?.zones.length }));
    if (opened.cameras !== 200 || opened.zones !== 20) throw new Error(`the page solved ${JSON.stringify(opened)}`);
    const firstSolveMs = await page.evaluate(() => window.planner.lastFrameMs());

    // In the page: from the start of the frame a pointer move asked for to
    // its end, the move's handling and the browser's style, layout and paint
    // included (a message posted from the frame's last animation callback
    // arrives once the frame is rendered); and the page's own figure, its
    // solve and draw.
    await page.evaluate(() => {
      window.frameLog = [];
      let pending = null;
      window.addEventListener("pointermove", () => {
        if (pending !== null) return;
        pending = performance.now();
        requestAnimationFrame((frameStart) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            const now = performance.now();
            window.frameLog.push({ frame: now - frameStart, page: window.planner.lastFrameMs() });
            pending = null;
          };
          channel.port2.postMessage(0);
        });
      });
    });

    // The camera dragged: the first whose mark is on top where it stands
    // (not under another's label or handle), with room to move east.
    const draggedId = await page.evaluate(() => {
      for (const c of window.planner.site().cameras) {
        const [x, y] = window.planner.toScreen([c.x, c.y]);
        if (c.x < 200 && document.elementFromPoint(x, y)?.getAttribute("data-camera-mark") === c.id) return c.id;
      }
      return null;
    });
    if (draggedId === null) throw new Error("no camera's mark is on top to drag");
    const dragged = site.features.find((f) => f.properties.id === draggedId);
    const [x0, y0] = dragged.geometry.coordinates;
    const screen = (xy) => page.evaluate((p) => window.planner.toScreen(p), xy);
    // A drag: 40 m across the site and back up 20 m, one frame a move.
    const path = Array.from({ length: moves }, (_, i) => {
      const t = (i + 1) / moves;
      return [x0 + 40 * t, y0 + 20 * Math.sin(Math.PI * t)];
    });
    async function drag() {
      const [sx, sy] = await screen([x0, y0]);
      await page.mouse.move(sx, sy);
      await page.mouse.down();
      await settle();
      await page.evaluate(() => (window.frameLog = []));
      for (const at of path) {
        const [px, py] = await screen(at);
        const before = await page.evaluate(() => window.frameLog.length);
        await page.mouse.move(px, py);
        await page.waitForFunction((n) => window.frameLog.length > n, before, { polling: "raf" });
      }
      await page.mouse.up();
      await settle();
      return page.evaluate(() => window.frameLog);
    }
    const frames = await drag();
    const moved = await page.evaluate((id) => window.planner.site().cameras.find((c) => c.id === id), draggedId);
    const end = path[path.length - 1];
    if (Math.hypot(moved.x - end[0], moved.y - end[1]) > 0.5) failures.push(`the camera did not follow the drag: at ${moved.x}, ${moved.y}`);

    // The figures after the drag are the command's for the site as it is now.
    const afterText = await page.evaluate(() => window.planner.geoJson());
    const afterPath = join(work, "after.geojson");
    writeFileSync(afterPath, afterText);
    const run = spawnSync(calcPath, ["plan", "--site", afterPath, "--grid"], { encoding: "utf8" });
    const commandLines = new Set(run.stdout.split("\n"));
    const shown = await page.evaluate(() => {
      const s = window.planner.solved();
      return [...s.zones.map((z) => z.line), ...s.cameras.map((c) => c.line), s.summary];
    });
    const differing = shown.filter((line) => !commandLines.has(line));
    if (differing.length > 0) failures.push(`${differing.length} of the page's lines are not the command's, first: ${differing[0]}`);

    // And everything the page drew after the drag (footprints, bands,
    // shadows, gaps) is what a fresh page solving the site whole draws.
    const fresh = await context.newPage();
    await fresh.goto(pageUrl);
    await fresh.getByText("Figures by the engine of teleopt-calc").waitFor({ timeout: 10000 });
    await fresh.evaluate((text) => window.planner.open(text), afterText);
    await fresh.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const solvedOf = async (p) => JSON.parse(await p.evaluate(() => JSON.stringify(window.planner.solved())));
    const sameAsFresh = isDeepStrictEqual(await solvedOf(page), await solvedOf(fresh));
    if (!sameAsFresh) failures.push("after the drag, the page's solve differs from a fresh page's solve of the same site");
    await fresh.close();

    // The peer: the same drag on a page drawing the same SVG with no engine.
    // The plan's markup as the page drew it (its drawings stacked as on the
    // page), the dragged camera's mark moved, set again on every pointer move.
    const peer = await context.newPage();
    await peer.setViewportSize({ width: 1400, height: 900 });
    const markup = await page.evaluate(() => {
      const plan = document.getElementById("plan");
      const box = plan.getBoundingClientRect();
      return { plan: plan.innerHTML, left: box.left, top: box.top, width: box.width, height: box.height };
    });
    // The drawing alone, where and as large as on the page; no script.
    await peer.setContent(
      `<!doctype html><html><head><meta charset=utf-8>` +
        `<style>#plan > svg { position: absolute; inset: 0; width: 100%; height: 100%; }</style></head><body style="margin:0">` +
        `<div id="plan" style="position:absolute;left:${markup.left}px;top:${markup.top}px;width:${markup.width}px;height:${markup.height}px">` +
        markup.plan +
        `</div></body></html>`,
    );
    await peer.evaluate((id) => {
      window.draggedId = id;
      const plan = document.getElementById("plan");
      const drawn = plan.innerHTML;
      window.frameLog = [];
      let pending = null;
      let at = null;
      window.addEventListener("pointermove", (event) => {
        at = [event.clientX, event.clientY];
        if (pending !== null) return;
        pending = performance.now();
        requestAnimationFrame((frameStart) => {
          const started = performance.now();
          plan.innerHTML = drawn;
          const p = new DOMPoint(at[0], at[1]).matrixTransform(plan.querySelector("svg").getScreenCTM().inverse());
          const mark = plan.querySelector(`[data-camera-mark='${window.draggedId}']`);
          mark?.setAttribute("cx", String(p.x));
          mark?.setAttribute("cy", String(p.y));
          const drawMs = performance.now() - started;
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            const now = performance.now();
            window.frameLog.push({ frame: now - frameStart, page: drawMs });
            pending = null;
          };
          channel.port2.postMessage(0);
        });
      });
    }, draggedId);
    const peerFrames = [];
    {
      const toScreen = (xy) => peer.evaluate(([x, y]) => {
        const p = new DOMPoint(x, -y).matrixTransform(document.querySelector("#plan svg").getScreenCTM());
        return [p.x, p.y];
      }, xy);
      const [sx, sy] = await toScreen([x0, y0]);
      await peer.mouse.move(sx, sy);
      await peer.mouse.down();
      await peer.evaluate(() => (window.frameLog = []));
      for (const at of path) {
        const [px, py] = await toScreen(at);
        const before = await peer.evaluate(() => window.frameLog.length);
        await peer.mouse.move(px, py);
        await peer.waitForFunction((n) => window.frameLog.length > n, before, { polling: "raf" });
      }
      await peer.mouse.up();
      peerFrames.push(...(await peer.evaluate(() => window.frameLog)));
    }
    if (errors.length > 0) failures.push(`page errors: ${errors.join("; ")}`);

    const figures = (log, what) => {
      const values = log.map((f) => f[what]);
      return `median ${ms(median(values))}, 95th percentile ${ms(quantile(values, 0.95))}`;
    };
    const engineBytes = existsSync(enginePath) ? statSync(enginePath).size : NaN;
    const calcBytes = statSync(calcPath).size;
    const mb = (b) => `${(b / 1e6).toFixed(2)} MB`;
    const peerName = "peer, the same SVG set again with no engine";
    console.log(`planner drag: 200 cameras, 100 walls, 20 zones; ${draggedId} dragged over ${frames.length} frames (${moves} pointer moves)`);
    console.log(`  the page's solve and draw (performance.now() around them): ${figures(frames, "page")}, largest ${ms(Math.max(...frames.map((f) => f.page)))}`);
    console.log(`    ${peerName}: ${figures(peerFrames, "page")}`);
    console.log(`  the frame, from its start to rendered (solve, draw, the browser's style, layout and paint): ${figures(frames, "frame")}  (aim: 16 ms)`);
    console.log(`    ${peerName}: ${figures(peerFrames, "frame")}`);
    console.log(`    peer, teleopt-calc plan --site --grid solving the same site natively, the whole run, one core: median ${ms(median(nativeRuns))}`);
    console.log(`  the page's first solve and draw of the site, on opening it: ${ms(firstSolveMs)}`);
    console.log(`  opening, navigation to the engine loaded: median ${ms(median(opening))} of ${openings}  (aim: 1 s)`);
    console.log(`    peer, a blank HTML page of the same size, navigation to its load event's end: median ${ms(median(blankOpening))}`);
    console.log(`  the page's file: ${mb(pageBytes)}  (aim: 3 MB)`);
    console.log(`    of which the engine (WebAssembly in base64 and its loader): ${mb(engineBytes)}; peer, teleopt-calc's native binary: ${mb(calcBytes)}`);
    console.log(`  after the drag, the page's ${shown.length} lines ${differing.length === 0 ? "are" : "are NOT"} the command's for the same site, and its whole solve ${sameAsFresh ? "is" : "is NOT"} a fresh page's`);
  } finally {
    await browser.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.error(failures.join("\n"));
  process.exit(1);
}
