// Bundles the page's code with the engine into one self-contained HTML file.
// Usage: node build.mjs ENGINE.mjs OUTPUT.html
import { build } from "esbuild";
import { readFile, rename, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [enginePath, outputPath] = process.argv.slice(2);
if (!enginePath || !outputPath) {
  console.error("usage: node build.mjs ENGINE.mjs OUTPUT.html");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const bundle = await build({
  entryPoints: [join(here, "src/main.ts")],
  bundle: true,
  format: "esm",
  target: "es2020",
  minify: true,
  write: false,
  alias: { "teleopt-engine": enginePath },
  logLevel: "warning",
});
const script = bundle.outputFiles[0].text.replaceAll("</script", "<\\/script");
const style = await readFile(join(here, "src/style.css"), "utf8");
const page = (await readFile(join(here, "src/page.html"), "utf8"))
  .replace("/*STYLE*/", () => style)
  .replace("/*SCRIPT*/", () => script);
// Replaced whole: a half-written page is never left under the name.
const temporary = `${outputPath}.tmp`;
await writeFile(temporary, page);
await rename(temporary, outputPath);
