// Fetching what the course needs: course.json (the list of this version's
// files, their names carrying a hash of their content), the course files, the
// program and the booklet, with the bytes counted for the progress bar.
import { FormatError, HttpError, LoadError, NetworkError } from "./errors.js";

// `file` is the name the student knows the file by; `url` where it is fetched.
export async function fetchBytes(file, url, onBytes = () => {}, cache = "default") {
  let response;
  try {
    response = await fetch(url, { cache });
  } catch (e) {
    throw new NetworkError(file, { cause: e });
  }
  if (!response.ok) throw new HttpError(file, response.status, response.statusText);
  if (!response.body || !response.body.getReader) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    onBytes(bytes.length);
    return bytes;
  }
  const reader = response.body.getReader();
  const parts = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      total += value.length;
      onBytes(value.length);
    }
  } catch (e) {
    throw new NetworkError(file, { cause: e });
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const part of parts) { bytes.set(part, at); at += part.length; }
  return bytes;
}

// course.json: { version, base, files: [{name, url, size}], booklet: {name, url, size},
// program: {name, url, size}, wasm: {name, url, size} }. Always asked of the
// server first (a new deployment is seen at once), the stored copy only offline.
export async function fetchManifest() {
  const bytes = await fetchBytes("course.json", "course.json", undefined, "no-cache");
  let manifest;
  try {
    manifest = JSON.parse(new TextDecoder().decode(bytes));
  } catch (e) {
    throw new FormatError("course.json", "it is not valid JSON: " + e.message, { cause: e });
  }
  if (!manifest || !Array.isArray(manifest.files) || !manifest.program || !manifest.wasm || !manifest.base)
    throw new FormatError("course.json", "it does not list the course's files");
  return manifest;
}

// Every file a manifest names, for the service worker and the progress bar.
export function manifestEntries(manifest) {
  return [...manifest.files, manifest.program, manifest.wasm, manifest.booklet].filter(Boolean);
}

export class Progress {
  constructor(manifest, show) {
    this.total = manifestEntries(manifest).filter((e) => e !== manifest.booklet)
                                          .reduce((sum, e) => sum + (e.size || 0), 0);
    this.got = 0;
    this.show = show;
  }
  add(bytes) {
    this.got += bytes;
    this.show(this.total ? Math.min(1, this.got / this.total) : 0);
  }
}

// The course files and the program's wasm, fetched side by side.
export async function fetchCourse(manifest, progress) {
  const count = (n) => progress.add(n);
  const [files, wasm] = await Promise.all([
    Promise.all(manifest.files.map((f) => fetchBytes(f.name, f.url, count))),
    fetchBytes(manifest.wasm.name, manifest.wasm.url, count),
  ]);
  return { files, wasm };
}

// Loads a program's script, which defines `global` (createKvplay, or the
// report program's createKvreport).
export function loadProgram(entry, progress, global = "createKvplay") {
  return new Promise((resolve, reject) => {
    if (typeof window[global] === "function") return resolve(window[global]);
    const script = document.createElement("script");
    script.src = entry.url;
    script.async = true;
    script.onload = () => {
      progress.add(entry.size || 0);
      if (typeof window[global] === "function") resolve(window[global]);
      else reject(new FormatError(entry.name, "it does not hold the program"));
    };
    script.onerror = () => reject(new LoadError(entry.name, "no answer from the server, or not found"));
    document.head.appendChild(script);
  });
}

// The service worker keeps every file of the version in use, so that a new
// deployment never changes the files under a test in progress, and the page
// opens with no network after its first visit.
export async function startServiceWorker(keep) {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return null;
  try {
    const registration = await navigator.serviceWorker.register("sw.js");
    const worker = navigator.serviceWorker.controller || registration.active || registration.installing ||
                   registration.waiting;
    if (worker) worker.postMessage({ keep });
    return registration;
  } catch (e) {
    console.warn("kvplay: no service worker: " + e.message);
    return null;
  }
}
