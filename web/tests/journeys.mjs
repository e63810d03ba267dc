// Journeys through the planner page in a real browser: Debian's chromium
// driven by playwright-core, the page opened from the file system, every
// figure it shows held against teleopt-calc's for the same site.
// Usage: node tests/journeys.mjs PAGE.html TELEOPT-CALC OUTPUT-DIR
// Exits 77 (skipped) when no chromium is found.
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const [pagePath, calcPath, outDir] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const browserPath = [process.env.TELEOPT_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"].find(
  (path) => path && existsSync(path),
);
if (!browserPath) {
  console.log("skipped: no chromium (set TELEOPT_CHROMIUM)");
  process.exit(77);
}
mkdirSync(outDir, { recursive: true });

const failures = [];
function expect(what, ok, detail = "") {
  if (!ok) failures.push(`${what}${detail ? `: ${detail}` : ""}`);
}

const browser = await chromium.launch({
  executablePath: browserPath,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
  const page = await context.newPage();
  const consoleErrors = [];
  page.on("console", (m) => m.type() === "error" && consoleErrors.push(m.text()));
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  const pageUrl = pathToFileURL(pagePath).href;
  const fetched = [];
  await page.route("**/*", (route) => {
    const url = route.request().url();
    if (url === pageUrl || url.startsWith("data:") || url.startsWith("blob:")) return route.continue();
    fetched.push(url);
    return route.abort();
  });

  const opened = Date.now();
  await page.goto(pageUrl);
  await page.getByText("Figures by the engine of teleopt-calc").waitFor({ timeout: 5000 });
  const openMs = Date.now() - opened;

  const screen = (xy) => page.evaluate((p) => window.planner.toScreen(p), xy);
  async function clickAt(xy, options = {}) {
    const [x, y] = await screen(xy);
    await page.mouse.click(x, y, options);
  }
  async function dragFromTo(from, to) {
    const [x0, y0] = await screen(from);
    const [x1, y1] = await screen(to);
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 4 });
    await page.mouse.move(x1, y1, { steps: 4 });
    await page.mouse.up();
  }
  const settle = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

  // The floor plan: 25 px a metre, taken as 20 until its 10 m mark is measured.
  await page.setInputFiles("#plan-file", join(here, "fixtures/floor-plan.png"));
  await settle();
  await clickAt([2.5, 2.5]);
  await clickAt([15, 2.5]);
  await page.fill("#scale-form input", "10");
  await page.press("#scale-form input", "Enter");
  await settle();
  const background = await page.evaluate(() => window.planner.site().background);
  expect("the plan's scale", background && Math.abs(background.width - 40) < 1e-3, JSON.stringify(background?.width));

  // Three cameras; one aimed by dragging its handle.
  await page.click("button[data-tool=camera]");
  for (const at of [[3, 3], [37, 3], [30, 27]]) await clickAt(at);
  await page.click("button[data-tool=select]");
  await settle();
  const aimed = await page.evaluate(() => {
    const c = window.planner.site().cameras[0];
    const handle = document.querySelector(`[data-handle="${c.id}"]`);
    return { id: c.id, handle: [Number(handle.getAttribute("cx")), -Number(handle.getAttribute("cy"))] };
  });
  await dragFromTo(aimed.handle, [20, 10]);
  await settle();
  const bearing = await page.evaluate(() => window.planner.site().cameras[0].bearing);
  const expectedBearing = (Math.atan2(20 - 3, 10 - 3) * 180) / Math.PI;
  expect("the camera aimed by its handle", Math.abs(bearing - expectedBearing) < 1, `${bearing} not ${expectedBearing}`);

  // A camera missing a figure: named in the message, the others still solved,
  // the field as typed; mended, the message goes.
  await clickAt([37, 3]);
  await settle();
  expect("cam-2 chosen", (await page.textContent("#selection h2")) === "Camera cam-2", await page.textContent("#selection h2"));
  await page.fill('#selection input[name="height"]', "");
  await page.press('#selection input[name="height"]', "Tab");
  await settle();
  const missing = await page.evaluate(() => ({
    message: document.querySelector("#message").hidden ? "" : document.querySelector("#message").textContent,
    solved: window.planner.solved()?.cameras.filter((c) => c.verdict !== "error").length,
  }));
  expect("a camera without its height is named", /cam-2: height: a camera on a site needs its height/.test(missing.message), missing.message);
  expect("the other cameras are still solved", missing.solved === 2, String(missing.solved));
  await page.screenshot({ path: join(outDir, "planner-missing-figure.png") });
  await page.fill('#selection input[name="height"]', "3");
  await page.press('#selection input[name="height"]', "Tab");
  await settle();
  expect("the message goes once mended", await page.isHidden("#message"));

  // All the page solved on the way, a camera aimed and a figure typed (the
  // engine sent only the cameras that changed), is what a fresh page gives
  // solving the same site whole.
  const fresh = await context.newPage();
  await fresh.goto(pageUrl);
  await fresh.getByText("Figures by the engine of teleopt-calc").waitFor({ timeout: 5000 });
  await fresh.evaluate((text) => window.planner.open(text), await page.evaluate(() => window.planner.geoJson()));
  await fresh.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const solvedOf = async (p) => JSON.parse(await p.evaluate(() => JSON.stringify(window.planner.solved())));
  expect("the page's solve is a fresh page's of the same site", isDeepStrictEqual(await solvedOf(page), await solvedOf(fresh)));
  await fresh.close();

  // A zone and a wall.
  await page.click("button[data-tool=zone]");
  for (const at of [[26, 1], [39, 1], [39, 11], [26, 11]]) await clickAt(at);
  await page.keyboard.press("Enter");
  await page.click("button[data-tool=wall]");
  await clickAt([25, 0.5]);
  await clickAt([25, 12]);
  await page.keyboard.press("Enter");
  await settle();
  const zoneLines = await page.$$eval("#zone-table td", (cells) => cells.map((c) => c.textContent));
  expect("the zone's share is shown", zoneLines.length === 1 && /%/.test(zoneLines[0]), JSON.stringify(zoneLines));
  await page.screenshot({ path: join(outDir, "planner-site.png") });

  // Saved, the site gives the command the figures the page shows.
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-site")]);
  const saved = join(outDir, "site.geojson");
  await download.saveAs(saved);
  const run = spawnSync(calcPath, ["plan", "--site", saved, "--grid"], { encoding: "utf8" });
  expect("plan --site reads the saved site", run.status === 0 || run.status === 1, `${run.status}: ${run.stderr}`);
  const commandLines = run.stdout.split("\n");
  const shown = await page.evaluate(() => ({
    zones: window.planner.solved().zones.map((z) => z.line),
    cameras: window.planner.solved().cameras.map((c) => c.line),
  }));
  for (const line of [...shown.zones, ...shown.cameras]) {
    expect("the page's line is the command's", commandLines.includes(line), `${JSON.stringify(line)} not in\n${run.stdout}`);
  }
  // The cameras exported as a plan CSV, on the site's walls and zones alone: the same figures.
  const [csvDownload] = await Promise.all([page.waitForEvent("download"), page.click("#export-csv")]);
  const csv = join(outDir, "site.csv");
  await csvDownload.saveAs(csv);
  const withoutCameras = JSON.parse(readFileSync(saved, "utf8"));
  withoutCameras.features = withoutCameras.features.filter((f) => f.geometry.type !== "Point");
  const bare = join(outDir, "site-without-cameras.geojson");
  writeFileSync(bare, JSON.stringify(withoutCameras));
  const csvRun = spawnSync(calcPath, ["plan", "--site", bare, "--grid", "--batch", csv], { encoding: "utf8" });
  expect("the exported CSV gives the same figures", csvRun.stdout === run.stdout, `${csvRun.stderr}\n${csvRun.stdout}\nnot\n${run.stdout}`);

  // A file that is not a site: the message, and the site still there.
  await page.setInputFiles("#site-file", { name: "broken.geojson", mimeType: "application/json", buffer: Buffer.from('{"type":"Feature"') });
  await page.locator("#message").waitFor({ state: "visible", timeout: 2000 });
  expect("the message for a broken file", /not a site/.test(await page.textContent("#message")), await page.textContent("#message"));
  expect("the site stays", (await page.evaluate(() => window.planner.site().cameras.length)) === 3);
  // The depot in longitude and latitude is not read as metres.
  await page.setInputFiles("#site-file", join(here, "../../docs/site/depot.geojson"));
  await settle();
  expect("longitude and latitude are refused", /longitude and latitude/.test(await page.textContent("#message")), await page.textContent("#message"));
  expect("the site stays after that too", (await page.evaluate(() => window.planner.site().cameras.length)) === 3);
  await page.screenshot({ path: join(outDir, "planner-broken-file.png") });

  // The report, printed: each camera on a page of its own.
  const report = await page.evaluate(() => window.planner.report());
  const printed = await context.newPage();
  await printed.setContent(report);
  const pdf = join(outDir, "planner-report.pdf");
  writeFileSync(pdf, await printed.pdf({ format: "A4" }));
  // The planner's page in front again: a page behind gets no animation frames.
  await printed.close();
  await page.bringToFront();
  const pages = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).split("\f");
  const ids = await page.evaluate(() => window.planner.site().cameras.map((c) => c.id));
  for (const id of ids) {
    expect(`a page for ${id}`, pages.some((p) => p.includes(id)), "");
  }

  // The depot of the README: its site opened, its floor plan under it and
  // scaled by the fence's 80 m, the 2014 levels: the command's zone table.
  const depot = join(here, "../../docs/site");
  await page.setInputFiles("#site-file", join(depot, "depot-grid.geojson"));
  await page.selectOption("#standard", "2014");
  await page.setInputFiles("#plan-file", join(depot, "depot-plan.svg"));
  await settle();
  await clickAt([0, 0]);
  await clickAt([40, 0]);
  await page.fill("#scale-form input", "0");
  await page.press("#scale-form input", "Enter");
  expect("a scale of zero is refused", /above zero/.test(await page.textContent("#message")), await page.textContent("#message"));
  await page.fill("#scale-form input", "80");
  await page.press("#scale-form input", "Enter");
  await settle();
  const placed = await page.evaluate(() => window.planner.site().background);
  expect("the depot's plan lies on the site", placed && Math.abs(placed.width - 80) < 0.05 && placed.x === 0 && placed.y === 0,
    JSON.stringify(placed && { x: placed.x, y: placed.y, width: placed.width }));
  const depotRun = spawnSync(calcPath, ["plan", "--site", join(depot, "depot-grid.geojson"), "--grid", "--standard", "2014"], { encoding: "utf8" });
  const depotTable = depotRun.stdout.split("\n").filter((line, i, all) => i > 0 && i < all.indexOf("Each camera: where it hangs and looks, its footprint, the zones it covers"));
  const depotShown = await page.$$eval("#zone-table td", (cells) => cells.map((c) => c.textContent));
  expect("the depot's zone table is the command's", JSON.stringify(depotShown) === JSON.stringify(depotTable),
    `${JSON.stringify(depotShown)}\nnot\n${JSON.stringify(depotTable)}`);
  // A camera placed on a 2014 site asks for a 2014 level.
  await page.click("button[data-tool=camera]");
  await clickAt([30, 20]);
  await page.click("button[data-tool=select]");
  await settle();
  const placedLevel = await page.evaluate(() => window.planner.site().cameras.at(-1).fields.level);
  expect("a new camera's level is of the site's set", placedLevel === "observe", placedLevel);
  expect("and it is a camera", await page.isHidden("#message"), await page.textContent("#message"));
  await page.keyboard.press("Delete");
  await settle();
  await clickAt([70, 48]); // cam-5, over the loading bay: its panel
  await settle();
  expect("a camera chosen on the plan", (await page.textContent("#selection h2")) === "Camera cam-5", await page.textContent("#selection h2"));
  await page.screenshot({ path: join(outDir, "planner-depot.png") });

  expect("nothing fetched", fetched.length === 0, fetched.join(", "));
  expect("no console error", consoleErrors.length === 0, consoleErrors.join("; "));
  console.log(`the page opened in ${openMs} ms`);
} finally {
  await browser.close();
}
if (failures.length > 0) {
  console.error(failures.join("\n"));
  process.exit(1);
}
console.log("planner journeys: ok");
