// Journeys through the planner page in a real browser: Debian's chromium
// driven by playwright-core, the page opened from the file system.
// Usage: node tests/journeys.mjs PAGE.html TELEOPT-CALC SCREENSHOT-DIR
// Exits 77 (skipped) when no chromium is found.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const [pagePath, calcPath, shotDir] = process.argv.slice(2);
const browserPath = [process.env.TELEOPT_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"].find(
  (path) => path && existsSync(path),
);
if (!browserPath) {
  console.log("skipped: no chromium (set TELEOPT_CHROMIUM)");
  process.exit(77);
}
mkdirSync(shotDir, { recursive: true });

const failures = [];
function expect(what, ok, detail) {
  if (!ok) {
    failures.push(`${what}: ${detail}`);
  }
}

const browser = await chromium.launch({
  executablePath: browserPath,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const consoleErrors = [];
  page.on("console", (message) => message.type() === "error" && consoleErrors.push(message.text()));
  page.on("pageerror", (error) => consoleErrors.push(String(error)));
  // Nothing is fetched: every request but the page itself is refused.
  const fetched = [];
  await page.route("**/*", (route) => {
    if (route.request().url() === pathToFileURL(pagePath).href) {
      return route.continue();
    }
    fetched.push(route.request().url());
    return route.abort();
  });

  const opened = Date.now();
  await page.goto(pathToFileURL(pagePath).href);
  await page.getByText("Figures by the engine of teleopt-calc").waitFor({ timeout: 5000 });
  const openMs = Date.now() - opened;

  // A datasheet camera: every distance the page shows is teleopt-calc's.
  async function levelsShown() {
    return page.$$eval("#levels-table tbody tr", (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
  }
  const datasheet = { hfov: "87", pixels_across: "1920", pixels_down: "1080", standard: "2014" };
  await page.fill("input[name=hfov]", datasheet.hfov);
  await page.fill("input[name=pixels_across]", datasheet.pixels_across);
  await page.fill("input[name=pixels_down]", datasheet.pixels_down);
  await page.selectOption("select[name=standard]", datasheet.standard);
  const shown = await levelsShown();
  const text = execFileSync(calcPath, [
    "dori", "--hfov", datasheet.hfov, "--resolution", `${datasheet.pixels_across}x${datasheet.pixels_down}`,
    "--standard", datasheet.standard,
  ], { encoding: "utf8" });
  const command = [...text.matchAll(/^\s+(\w+)\s+([\d.]+) px\/m up to\s+([\d.]+) metres$/gm)].map((m) => [m[1], m[2], m[3]]);
  expect("the levels shown", command.length > 0 && JSON.stringify(shown) === JSON.stringify(command),
    `page ${JSON.stringify(shown)}, command ${JSON.stringify(command)}`);
  await page.screenshot({ path: join(shotDir, "planner-levels.png"), fullPage: true });

  // A camera that is not one: the message, and what was typed stays.
  await page.fill("input[name=hfov]", "190");
  const message = page.locator("#message");
  await message.waitFor({ state: "visible", timeout: 2000 });
  expect("the message", /angle/i.test(await message.textContent()), await message.textContent());
  expect("the typed angle", (await page.inputValue("input[name=hfov]")) === "190", "lost");
  expect("the last good figures", JSON.stringify(await levelsShown()) === JSON.stringify(shown), "gone");
  await page.screenshot({ path: join(shotDir, "planner-bad-camera.png"), fullPage: true });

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
