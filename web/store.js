// The journal of the running session in the browser's storage: every key the
// course reads and every clock reading it takes, appended as they happen, so
// that a reload or a closed tab loses nothing. localStorage because it is
// synchronous: a record is stored before the course acts on its key.
//
// The bytes are kept in chunks of at most CHUNK bytes under NAME.0, NAME.1, ...
// (base64), so that an append rewrites one small chunk, never the whole
// journal; a chunk is written before the next is begun, and loading reads
// chunks until the first missing one.
"use strict";

class JournalStore {
  static CHUNK = 8192;

  constructor(name) {
    this.name = name;          // e.g. "kvplay.KV12.journal"
    this.failure = null;       // why nothing is kept, once storage has failed
    this.chunks = 0;           // whole chunks stored before the current one
    this.current = new Uint8Array(JournalStore.CHUNK);
    this.currentLength = 0;
    try {
      this.storage = window.localStorage;
      const probe = this.name + ".probe";
      this.storage.setItem(probe, "1");
      this.storage.removeItem(probe);
    } catch (e) {
      this.storage = null;
      this.failure = JournalStore.describe(e);
    }
  }

  get keeping() { return this.failure === null; }

  static describe(e) {
    if (e && (e.name === "QuotaExceededError" || e.code === 22)) return "the browser's storage for this page is full";
    return "the browser does not let this page store anything (" + ((e && e.name) || e) + ")";
  }

  static encode(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 4096)
      text += String.fromCharCode.apply(null, bytes.subarray(i, Math.min(i + 4096, bytes.length)));
    return btoa(text);
  }

  static decode(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  key(i) { return this.name + "." + i; }

  // The stored journal, or null when there is none. A chunk that does not
  // decode ends it there: what follows cannot be trusted.
  load() {
    if (!this.storage) return null;
    const parts = [];
    let total = 0;
    for (let i = 0; ; ++i) {
      let text;
      try { text = this.storage.getItem(this.key(i)); } catch (e) { text = null; }
      if (text === null) break;
      let bytes;
      try { bytes = JournalStore.decode(text); } catch (e) { break; }
      parts.push(bytes);
      total += bytes.length;
      if (bytes.length < JournalStore.CHUNK) break;
    }
    if (total === 0) return null;
    const all = new Uint8Array(total);
    let at = 0;
    for (const part of parts) { all.set(part, at); at += part.length; }
    // Appends go on from the end of what is there.
    const whole = Math.floor(total / JournalStore.CHUNK);
    this.chunks = whole;
    this.currentLength = total - whole * JournalStore.CHUNK;
    this.current.set(all.subarray(whole * JournalStore.CHUNK));
    return all;
  }

  // Appends `bytes`; false once storage has failed (the course goes on, unkept).
  append(bytes) {
    if (!this.keeping) return false;
    try {
      let at = 0;
      while (at < bytes.length) {
        const room = JournalStore.CHUNK - this.currentLength;
        const n = Math.min(room, bytes.length - at);
        this.current.set(bytes.subarray(at, at + n), this.currentLength);
        this.currentLength += n;
        at += n;
        this.storage.setItem(this.key(this.chunks),
                             JournalStore.encode(this.current.subarray(0, this.currentLength)));
        if (this.currentLength === JournalStore.CHUNK) {
          ++this.chunks;
          this.currentLength = 0;
        }
      }
      return true;
    } catch (e) {
      // What is stored now stops short of the run: a reload must not take
      // it for where the student left off.
      this.failure = JournalStore.describe(e);
      this.removeChunks(this.name);
      return false;
    }
  }

  // Keeps only the first `length` bytes (a record cut short is dropped).
  truncate(length) {
    const bytes = this.load();
    if (!bytes || bytes.length <= length) return;
    this.clear();
    this.append(bytes.subarray(0, length));
  }

  removeChunks(name) {
    if (!this.storage) return;
    try {
      for (let i = 0; this.storage.getItem(name + "." + i) !== null; ++i) this.storage.removeItem(name + "." + i);
    } catch (e) { /* nothing more to clear */ }
  }

  // Keeps the running journal under NAME-SUFFIX (one of each kind, the
  // latest), for a look later, and empties it.
  keepAs(suffix) {
    const bytes = this.load();
    const other = this.name + "-" + suffix;
    this.removeChunks(other);
    try {
      if (this.storage && bytes && bytes.length > 0) this.storage.setItem(other + ".0", JournalStore.encode(bytes));
    } catch (e) { /* a full storage keeps only the running journal */ }
    this.clear();
  }

  // Sets aside a journal that cannot be replayed (another course, another
  // build of its data, damaged), so that it is never replayed into a wrong state.
  setAside() { this.keepAs("aside"); }

  // The run ended normally: its journal is the last finished session.
  finish() { this.keepAs("finished"); }

  clear() {
    this.removeChunks(this.name);
    this.chunks = 0;
    this.currentLength = 0;
  }
}
