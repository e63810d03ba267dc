// The engine: optics compiled from the same sources as teleopt-calc. Every
// call takes and gives JSON, and a failure comes back as { error }.
import loadEngine from "teleopt-engine";

export interface LevelDistance {
  name: string;
  ppm: number;
  farthest_m: number;
  farthest_text: string; // rounded as teleopt-calc prints it
}

export interface CameraInput {
  hfov?: number;
  vfov?: number;
  sensor_width_mm?: number;
  sensor_height_mm?: number;
  lens_mm?: number;
  pixels_across: number;
  pixels_down: number;
}

export interface LevelsAnswer {
  horizontal_deg: number;
  vertical_deg: number;
  levels: LevelDistance[];
}

interface RawEngine {
  detailLevels(request: string): string;
}

export class Engine {
  private constructor(private readonly raw: RawEngine) {}

  static async load(): Promise<Engine> {
    return new Engine((await loadEngine()) as RawEngine);
  }

  detailLevels(camera: CameraInput, standard: string): LevelsAnswer {
    const answer = JSON.parse(this.raw.detailLevels(JSON.stringify({ camera, standard })));
    if (answer.error !== undefined) {
      throw new Error(answer.error);
    }
    return answer as LevelsAnswer;
  }
}
