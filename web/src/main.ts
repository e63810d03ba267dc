import { CameraInput, Engine } from "./engine";

function byId<T extends HTMLElement>(id: string): T {
  const element = document.getElementById(id);
  if (element === null) {
    throw new Error(`the page has no #${id}`);
  }
  return element as T;
}

function cameraOf(form: HTMLFormElement): { camera: CameraInput; standard: string } {
  const data = new FormData(form);
  const value = (name: string) => Number(data.get(name));
  return {
    camera: { hfov: value("hfov"), pixels_across: value("pixels_across"), pixels_down: value("pixels_down") },
    standard: String(data.get("standard")),
  };
}

function show(engine: Engine, form: HTMLFormElement): void {
  const message = byId<HTMLParagraphElement>("message");
  const body = byId<HTMLTableElement>("levels-table").tBodies[0];
  try {
    const { camera, standard } = cameraOf(form);
    const answer = engine.detailLevels(camera, standard);
    body.replaceChildren(
      ...answer.levels.map((level) => {
        const row = document.createElement("tr");
        for (const text of [level.name, level.ppm.toFixed(1), level.farthest_text]) {
          const cell = document.createElement("td");
          cell.textContent = text;
          row.append(cell);
        }
        return row;
      }),
    );
    message.hidden = true;
  } catch (failure) {
    // What was typed stays; the figures of the last good camera stay too.
    message.textContent = failure instanceof Error ? failure.message : String(failure);
    message.hidden = false;
  }
}

async function start(): Promise<void> {
  const status = byId<HTMLParagraphElement>("status");
  const form = byId<HTMLFormElement>("camera-form");
  const engine = await Engine.load();
  status.textContent = "Figures by the engine of teleopt-calc";
  form.addEventListener("input", () => show(engine, form));
  show(engine, form);
}

start().catch((failure) => {
  byId<HTMLParagraphElement>("status").textContent = `The engine did not start: ${failure}`;
});
