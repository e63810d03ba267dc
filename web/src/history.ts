// Undo and redo as whole snapshots of the site (a site is small), and the
// work kept in the browser between visits.
import { Site, emptySite, siteFromGeoJson, siteToGeoJson } from "./model";

const storageKey = "teleopt-planner-site";
const deepest = 200;

export class History {
  private done: string[] = [];
  private undone: string[] = [];
  private current: Site;

  constructor(initial: Site) {
    this.current = initial;
  }

  get site(): Site {
    return this.current;
  }

  // Every change goes through here: the state before it can be taken back.
  change(edit: (site: Site) => void): void {
    this.done.push(JSON.stringify(this.current));
    if (this.done.length > deepest) {
      this.done.shift();
    }
    this.undone = [];
    const next = structuredClone(this.current);
    edit(next);
    this.current = next;
  }

  // A drag changes the site many times; only its start is a step to undo.
  beginGesture(): void {
    this.done.push(JSON.stringify(this.current));
    this.undone = [];
  }

  adjust(edit: (site: Site) => void): void {
    edit(this.current);
  }

  replace(site: Site): void {
    this.change((s) => Object.assign(s, site));
  }

  undo(): boolean {
    const previous = this.done.pop();
    if (previous === undefined) {
      return false;
    }
    this.undone.push(JSON.stringify(this.current));
    this.current = JSON.parse(previous);
    return true;
  }

  redo(): boolean {
    const next = this.undone.pop();
    if (next === undefined) {
      return false;
    }
    this.done.push(JSON.stringify(this.current));
    this.current = JSON.parse(next);
    return true;
  }
}

// What the browser kept, or an empty site; a damaged entry is not fatal.
export function keptSite(): Site {
  try {
    const kept = window.localStorage.getItem(storageKey);
    return kept ? siteFromGeoJson(kept) : emptySite();
  } catch {
    return emptySite();
  }
}

// False when the browser refuses (storage full: a large floor plan).
export function keepSite(site: Site): boolean {
  try {
    window.localStorage.setItem(storageKey, siteToGeoJson(site));
    return true;
  } catch {
    return false;
  }
}
