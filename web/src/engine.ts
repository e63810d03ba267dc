// The engine: teleopt-calc's optics, site geometry and report writer,
// compiled from the same sources. Every call takes and gives JSON text, and
// a failure comes back as { error }: the page computes nothing itself.
import loadEngine from "teleopt-engine";
import type { XY } from "./model";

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
  text: string; // every line, as plan --site prints them
}

interface RawEngine {
  solveSite(siteGeoJson: string): string;
  siteReport(siteGeoJson: string): string;
  standards(): string;
  checkSite(siteGeoJson: string): string;
}

export interface Standard {
  year: string;
  default: boolean;
}

function answered<T>(text: string): T {
  const answer = JSON.parse(text);
  if (answer.error !== undefined) {
    throw new Error(answer.error);
  }
  return answer as T;
}

export class Engine {
  private constructor(private readonly raw: RawEngine) {}

  static async load(): Promise<Engine> {
    return new Engine((await loadEngine()) as RawEngine);
  }

  solveSite(siteGeoJson: string): SolvedSite {
    return answered<SolvedSite>(this.raw.solveSite(siteGeoJson));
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
