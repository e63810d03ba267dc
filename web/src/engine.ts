// The engine: teleopt-calc's optics, site geometry and report writer,
// compiled from the same sources. Every call takes and gives JSON text, and
// a failure comes back as { error }: the page computes nothing itself.
import loadEngine from "teleopt-engine";
import { cameraFeature, wallFeature, zoneFeature } from "./model";
import type { Site, XY } from "./model";

export type Ring = XY[];
export type Regions = Ring[][]; // polygons, each an outer ring then its holes

export interface SolvedLevel {
  name: string;
  ppm: number;
  colour: string;
}

export interface SolvedBand {
  level: string;
  rank: number; // 0 for the lowest level of the standard
  colour: string; // the report's colour of the level
  regions: Regions;
}

export interface SolvedCamera {
  id: string;
  verdict: "pass" | "fail" | "error";
  line: string; // the camera's line as the command prints it, or what is wrong with it
  fix: string; // what mends a camera that fails at its own target
  footprint: Ring;
  bands: SolvedBand[];
  hidden: Regions;
  side_view_svg: string;
}

export interface SolvedGap {
  ring: Ring;
  area_m2: number;
  centre: XY;
}

export interface SolvedZone {
  id: string;
  passes: boolean;
  share_percent: string; // as the command prints it: "87.5 %"
  line: string;
  gaps: SolvedGap[];
}

export interface SolvedSite {
  cameras: SolvedCamera[];
  zones: SolvedZone[];
  levels: SolvedLevel[]; // the standard's levels, lowest first
  summary: string; // the site's last line
}

interface RawEngine {
  solveSite(siteGeoJson: string): string;
  solveCameras(camerasGeoJson: string, indicesJson: string): string;
  forgetSent(): void;
  siteReport(siteGeoJson: string): string;
  standards(): string;
  checkSite(siteGeoJson: string): string;
}

export interface Standard {
  year: string;
  default: boolean;
  levels: { name: string; ppm: number }[];
}

// A camera's drawing: the engine sends it once for each of its parts (a
// part is the camera as it is and what it covers), then names the part.
type Drawing = Pick<SolvedCamera, "fix" | "footprint" | "bands" | "hidden" | "side_view_svg">;
type AnsweredCamera = Omit<SolvedCamera, keyof Drawing> & Partial<Drawing> & { part?: number };

function answered<T>(text: string): T {
  const answer = JSON.parse(text);
  if (answer.error !== undefined) {
    throw new Error(answer.error);
  }
  return answer as T;
}

// What the engine was last sent and answered: each camera's feature, the
// rest of the site, and the site solved.
interface Sent {
  cameras: string[];
  rest: string;
  solved: SolvedSite;
}

export class Engine {
  private parts = new Map<number, Drawing>();
  private sent: Sent | null = null;

  private constructor(private readonly raw: RawEngine) {}

  static async load(): Promise<Engine> {
    return new Engine((await loadEngine()) as RawEngine);
  }

  // The site solved whole, as the command solves it. The engine keeps what
  // stayed the same since the last call, so a drag computes little; every
  // camera's drawing is the very object kept while its part is the same.
  // When only cameras changed since the last solve (a drag, a nudge, a
  // figure typed), the engine is sent those cameras alone; the site as it
  // is otherwise, and what it answered for the same site, is kept.
  solveSite(site: Site): SolvedSite {
    const cameras = site.cameras.map((camera) => JSON.stringify(cameraFeature(camera)));
    const others = [...site.walls.map(wallFeature), ...site.zones.map(zoneFeature)].map((feature) => JSON.stringify(feature));
    const rest = `${JSON.stringify(site.standard)}\n${others.join(",")}`;
    const sent = this.sent;
    // Until the engine answers, it is out of step with what was sent.
    this.sent = null;
    if (sent !== null && sent.rest === rest && sent.cameras.length === cameras.length) {
      const changed = cameras.flatMap((text, i) => (text === sent.cameras[i] ? [] : [i]));
      if (changed.length === 0) {
        this.sent = sent;
        return sent.solved;
      }
      const features = `{"type":"FeatureCollection","features":[${changed.map((i) => cameras[i]).join(",")}]}`;
      const solved = this.take(this.raw.solveCameras(features, JSON.stringify(changed)));
      if (solved !== null) {
        this.sent = { cameras, rest, solved };
        return solved;
      }
    }
    // The floor plan is not sent: the solve does not read it.
    const standard = site.standard === "" ? "" : `"standard":${JSON.stringify(site.standard)},`;
    const text = `{"type":"FeatureCollection",${standard}"features":[${[...cameras, ...others].join(",")}]}`;
    let solved = this.take(this.raw.solveSite(text));
    if (solved === null) {
      // Out of step with the engine: have every drawing sent again.
      this.raw.forgetSent();
      this.parts.clear();
      solved = this.take(this.raw.solveSite(text));
    }
    if (solved === null) {
      throw new Error("the engine's answer names drawings it did not send");
    }
    this.sent = { cameras, rest, solved };
    return solved;
  }

  // The engine's answer with each camera's drawing in it; null when the
  // engine asks for the whole site, or names a drawing the page lacks.
  private take(text: string): SolvedSite | null {
    const answer = answered<(Omit<SolvedSite, "cameras"> & { cameras: AnsweredCamera[] }) | { again: true }>(text);
    if ("again" in answer) {
      return null;
    }
    const parts = new Map<number, Drawing>();
    for (const camera of answer.cameras) {
      if (camera.part === undefined) {
        continue;
      }
      let drawing: Drawing | undefined = this.parts.get(camera.part);
      if (camera.footprint !== undefined) {
        const { fix, footprint, bands, hidden, side_view_svg } = camera as SolvedCamera;
        drawing = { fix, footprint, bands, hidden, side_view_svg };
      }
      if (drawing === undefined) {
        return null;
      }
      parts.set(camera.part, drawing);
      Object.assign(camera, drawing);
      delete camera.part;
    }
    this.parts = parts;
    return answer as SolvedSite;
  }

  // Refuses, with the command's words, a file plan --site --grid does not read.
  checkSite(siteGeoJson: string): void {
    answered<{ ok: boolean }>(this.raw.checkSite(siteGeoJson));
  }

  // The sets of detail levels, teleopt-calc's default first.
  standards(): Standard[] {
    return answered<{ standards: Standard[] }>(this.raw.standards()).standards;
  }

  // The HTML report the command writes, from the same writer.
  siteReport(siteGeoJson: string): string {
    return answered<{ html: string }>(this.raw.siteReport(siteGeoJson)).html;
  }
}
