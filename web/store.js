// The journal of the running session in the browser's storage: every key the
// course reads and every clock reading it takes, appended as they happen, so
// that a reload or a closed tab loses nothing. localStorage because it is
// synchronous: a record is stored before the course acts on its key.
//
// A journal's bytes are kept in chunks of at most CHUNK bytes under NAME.0,
// NAME.1, ... (base64), so that an append rewrites one small chunk, never the
// whole journal; a chunk is written before the next is begun, and loading
// reads chunks until the first missing one. Which NAME is the running
// session's, and which sessions were set aside or finished, is one small
// record (PREFIX.sessions): setting a journal aside only changes that record,
// so it never needs room for a copy and is never lost on the way.
//
// Nothing stored is ever removed on a failure: when the storage fills, what
// is stored stays as it is (whole records, or a last one cut short, which a
// resume drops), appending stops, and the whole journal stays in memory for
// the student to download.
import { StorageError } from "./errors.js";

export const CHUNK = 8192;
const KEEP_ASIDE = 20;  // the newest set-aside journals kept, as the native player keeps them

export function encode(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 4096)
    text += String.fromCharCode.apply(null, bytes.subarray(i, Math.min(i + 4096, bytes.length)));
  return btoa(text);
}

export function decode(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

// A growing byte buffer: the whole journal, stored or not.
class Bytes {
  constructor() { this.buffer = new Uint8Array(4096); this.length = 0; }
  append(bytes) {
    if (this.length + bytes.length > this.buffer.length) {
      const bigger = new Uint8Array(Math.max(this.buffer.length * 2, this.length + bytes.length));
      bigger.set(this.buffer.subarray(0, this.length));
      this.buffer = bigger;
    }
    this.buffer.set(bytes, this.length);
    this.length += bytes.length;
  }
  truncate(length) { this.length = Math.min(this.length, length); }
  view() { return this.buffer.subarray(0, this.length); }
}

export class JournalStore {
  // `prefix` e.g. "kvplay.KV12"; `storage` for the tests (window.localStorage by default).
  constructor(prefix, storage) {
    this.prefix = prefix;
    this.failure = null;   // a StorageError once nothing more is kept
    this.fullAt = null;    // { bytes, when }: where a full storage stopped the journal
    this.unreadable = null; // why the stored journal could not be read back, if so
    this.all = new Bytes();
    this.stored = 0;       // bytes of the journal in the storage
    try {
      this.storage = storage || window.localStorage;
      const probe = prefix + ".probe";
      this.storage.setItem(probe, "1");
      this.storage.removeItem(probe);
    } catch (e) {
      this.storage = null;
      this.failure = StorageError.from(e);
    }
    this.meta = this.readMeta();
  }

  get keeping() { return this.failure === null; }
  get name() { return this.meta.current; }
  get metaKey() { return this.prefix + ".sessions"; }

  readMeta() {
    const fresh = { current: this.prefix + ".journal", aside: [], finished: null, finishedWhen: null, past: [],
                    ended: null, manifest: null, started: null };
    if (!this.storage) return fresh;
    try {
      const text = this.storage.getItem(this.metaKey);
      return text ? Object.assign(fresh, JSON.parse(text)) : fresh;
    } catch (e) {
      return fresh;  // unreadable bookkeeping: the journals themselves are still there under their names
    }
  }

  writeMeta() {
    if (!this.storage) return;
    try {
      this.storage.setItem(this.metaKey, JSON.stringify(this.meta));
    } catch (e) { /* the journals stay where they are; the next write tries again */ }
  }

  key(name, i) { return name + "." + i; }

  // The bytes stored under `name`, and whether every chunk could be read.
  read(name) {
    const parts = [];
    let total = 0, whole = true;
    if (!this.storage) return { bytes: null, whole };
    for (let i = 0; ; ++i) {
      let text;
      try { text = this.storage.getItem(this.key(name, i)); } catch (e) { text = null; }
      if (text === null) break;
      let bytes;
      try { bytes = decode(text); } catch (e) { whole = false; break; }
      parts.push(bytes);
      total += bytes.length;
      if (bytes.length < CHUNK) break;
    }
    const all = new Uint8Array(total);
    let at = 0;
    for (const part of parts) { all.set(part, at); at += part.length; }
    return { bytes: total ? all : null, whole };
  }

  // The running session's journal, or null when there is none. A journal
  // that cannot be read back whole is set aside (never written over) and
  // null returned: the course starts afresh, and the page says so.
  load() {
    const { bytes, whole } = this.read(this.name);
    if (!whole) {
      this.unreadable = "a part of it cannot be read back";
      this.setAside(this.unreadable);
      return null;
    }
    this.all = new Bytes();
    if (bytes) this.all.append(bytes);
    this.stored = bytes ? bytes.length : 0;
    return bytes;
  }

  // Appends `bytes`; false once nothing more is kept (the course goes on).
  append(bytes) {
    this.all.append(bytes);
    if (!this.keeping) return false;
    try {
      this.writeFrom(this.stored);
      return true;
    } catch (e) {
      this.failure = StorageError.from(e);
      if (this.failure.full) this.fullAt = { bytes: this.stored, when: new Date() };
      return false;
    }
  }

  // Writes the journal's bytes from `from` on into their chunks.
  writeFrom(from) {
    const all = this.all.view();
    let chunk = Math.floor(from / CHUNK);
    while (chunk * CHUNK < all.length) {
      const end = Math.min((chunk + 1) * CHUNK, all.length);
      this.storage.setItem(this.key(this.name, chunk), encode(all.subarray(chunk * CHUNK, end)));
      this.stored = end;
      ++chunk;
    }
  }

  // Keeps only the first `length` bytes (a record cut short is dropped).
  truncate(length) {
    if (this.all.length <= length) return;
    this.all.truncate(length);
    if (!this.storage) return;
    const last = Math.floor(length / CHUNK);
    try {
      this.removeChunks(this.name, last + 1);
      if (length % CHUNK === 0) this.storage.removeItem(this.key(this.name, last));
      else this.storage.setItem(this.key(this.name, last), encode(this.all.view().subarray(last * CHUNK, length)));
      this.stored = length;
    } catch (e) {
      this.failure = StorageError.from(e);
    }
  }

  removeChunks(name, from = 0) {
    if (!this.storage) return;
    try {
      for (let i = from; this.storage.getItem(this.key(name, i)) !== null; ++i) this.storage.removeItem(this.key(name, i));
    } catch (e) { /* nothing more to clear */ }
  }

  // The whole journal as the course made it (what the storage holds and what it no longer took).
  bytes() { return this.all.view().slice(); }

  // The running session is over for this journal: a new one begins under a new name.
  nextSession() {
    this.meta.current = this.prefix + ".journal@" + Date.now().toString(36);
    this.meta.ended = null;
    this.meta.started = null;
    this.meta.keyShown = false;
    this.meta.resultsReached = false;
    this.all = new Bytes();
    this.stored = 0;
  }

  // A journal that cannot be replayed (another course, another build of its
  // data, damaged, unreadable, or the student started over) is kept aside
  // under its name, so that it is never replayed into a wrong state nor lost.
  setAside(why) {
    let present = false;
    try { present = !!this.storage && this.storage.getItem(this.key(this.name, 0)) !== null; } catch (e) { present = true; }
    if (present) {
      this.meta.aside.push({ name: this.name, when: Date.now(), why });
      while (this.meta.aside.length > KEEP_ASIDE) this.removeChunks(this.meta.aside.shift().name);
    }
    this.nextSession();
    this.writeMeta();
  }

  // The run ended normally: its journal is the last finished session; the
  // finished ones before it stay, the newest KEEP_ASIDE, for Past tests.
  finish() {
    if (this.meta.finished && this.meta.finished !== this.name) {
      this.meta.past = this.meta.past || [];
      this.meta.past.push({ name: this.meta.finished, when: this.meta.finishedWhen || Date.now() });
      while (this.meta.past.length > KEEP_ASIDE) this.removeChunks(this.meta.past.shift().name);
    }
    this.meta.finished = this.name;
    this.meta.finishedWhen = Date.now();
    this.nextSession();
    this.writeMeta();
  }

  // The student ended the program (F10) in mid-test: the session stays, to be offered back.
  markEnded() {
    this.meta.ended = { when: Date.now() };
    this.writeMeta();
  }

  // The page was alive at this moment: a later start can say from when to when the test was paused.
  seen() {
    this.meta.lastSeen = Date.now();
    this.writeMeta();
  }

  clearEnded() {
    if (!this.meta.ended) return;
    this.meta.ended = null;
    this.writeMeta();
  }

  // The course version (course.json) this session was started with.
  useManifest(manifest) {
    this.meta.manifest = manifest;
    if (!this.meta.started) this.meta.started = Date.now();
    this.writeMeta();
  }

  asideJournals() { return this.meta.aside.slice(); }
}
