// The page around the course: loads the course files into the program's file
// system, starts it, paints its screen on the canvas when it changes, turns
// keys and the F4/F10 buttons into the PC's keys, sounds its tones, offers
// printed screens as downloads, keeps the journal in the browser's storage and
// shows the booklet beside the screen.
"use strict";

const WIDTH = 640, HEIGHT = 200;
const SHIFT = 1, CTRL = 2, ALT = 4, META = 8;  // as hosts/web/keys.h has them
const PRINTER = "/dev/printer";                 // kWebPrinterPath of hosts/web/host.h
const STORED_JOURNAL = "/stored.journal";       // kWebStoredJournalPath of hosts/web/host.h

const $ = (id) => document.getElementById(id);

const kvPage = {
  module: null,
  manifest: null,
  store: null,
  started: performance.now(),
  finished: false,       // the program has ended
  replaying: false,
  wake: null,            // resolves the course's wait for a key
  paintPending: false,
  blinkTimer: 0,
  image: null,
  context: null,
  audio: null,
  printBuffer: [],
  prints: 0,
  hooks: window.kvPageHooks || {},   // tests and benchmarks watch frames here

  status(text, warning) {
    const line = $("status");
    line.textContent = text;
    line.classList.toggle("warning", !!warning);
  },

  notice(text, button, action, error) {
    $("notice-text").textContent = text;
    $("notice").classList.toggle("error", !!error);
    const b = $("notice-button");
    b.hidden = !button;
    if (button) {
      b.textContent = button;
      b.onclick = action;
    }
    $("notice").hidden = false;
    if (button) b.focus();
  },

  // --- the screen --------------------------------------------------------------

  frameReady() {
    if (this.paintPending) return;
    this.paintPending = true;
    requestAnimationFrame(() => this.paint());
  },

  paint(force) {
    this.paintPending = false;
    if (!this.module) return;
    const now = performance.now() - this.started;
    const m = this.module;
    const pointer = m._kv_web_frame(now, force ? 1 : 0);
    if (pointer) {
      // Only the rows that changed (a blink of the cursor is one or two).
      const top = m._kv_web_dirty_top(), rows = m._kv_web_dirty_rows();
      const from = pointer + top * WIDTH * 4;
      this.image.data.set(m.HEAPU8.subarray(from, from + rows * WIDTH * 4), top * WIDTH * 4);
      this.context.putImageData(this.image, 0, 0, 0, top, WIDTH, rows);
      if (this.hooks.onFrame) this.hooks.onFrame(performance.now());
    }
    this.placeCursor();
    // Blinking text: wake for the next phase, and only then.
    clearTimeout(this.blinkTimer);
    const next = m._kv_web_next_blink(now);
    if (next >= 0 && !this.finished) this.blinkTimer = setTimeout(() => this.frameReady(), next);
  },

  // The cursor over the canvas, in the canvas's own units (dots of 640 x 200)
  // as percentages, so that it scales with it.
  placeCursor() {
    const m = this.module, cursor = $("cursor");
    const out = this.cursorNumbers || (this.cursorNumbers = m._malloc(6 * 4));
    const shown = !this.finished && m._kv_web_cursor(out) !== 0;
    const n = shown ? Array.from(m.HEAP32.subarray(out >> 2, (out >> 2) + 6)) : [];
    const key = n.join(",");
    if (key === this.cursorKey) return;
    this.cursorKey = key;
    cursor.hidden = !shown;
    if (!shown) return;
    const [row, column, columns, first, last, colour] = n;
    const cellWidth = WIDTH / columns;
    Object.assign(cursor.style, {
      left: (column * cellWidth / WIDTH * 100) + "%", width: (cellWidth / WIDTH * 100) + "%",
      top: (row * 8 / HEIGHT * 100) + "%", height: (8 / HEIGHT * 100) + "%",
      color: "#" + colour.toString(16).padStart(6, "0"),
    });
    // Scan lines first..last of the cell; past the last line it wraps, as the adapter does.
    const bands = first <= last ? [[first, last]] : [[first, 7], [0, Math.min(last, 7)]];
    cursor.querySelectorAll("i").forEach((band, i) => {
      band.hidden = i >= bands.length || bands[i][0] > 7;
      if (band.hidden) return;
      const [from, to] = [bands[i][0], Math.min(bands[i][1], 7)];
      band.style.top = (from / 8 * 100) + "%";
      band.style.height = ((to - from + 1) / 8 * 100) + "%";
    });
  },

  screenText() { return this.module ? this.module.UTF8ToString(this.module._kv_web_screen_text()) : ""; },

  // The canvas takes the largest 4:3 box that fits its pane.
  fitScreen() {
    const pane = $("screen-pane");
    const w = pane.clientWidth, h = pane.clientHeight;
    const width = Math.max(1, Math.floor(Math.min(w, h * 4 / 3)));
    const box = $("screen-box");
    box.style.width = width + "px";
    box.style.height = Math.floor(width * 3 / 4) + "px";
  },

  // --- keys ----------------------------------------------------------------------

  modifiers(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) | (e.metaKey ? META : 0);
  },

  // True when the course took the key.
  sendKey(key, modifiers) {
    if (!this.module || this.finished) return false;
    const taken = this.module.ccall("kv_web_key", "number", ["string", "number"], [key, modifiers]) !== 0;
    if (taken) {
      this.unlockAudio();
      const wake = this.wake;
      this.wake = null;
      if (wake) wake();
    }
    return taken;
  },

  nextKey() { return new Promise((resolve) => { this.wake = resolve; }); },

  // Whether the course stands waiting for a key (for the tests and benchmarks).
  waitingForKey() { return this.wake !== null && !this.paintPending; },

  onKeyDown(e) {
    if (!$("notice").hidden || e.isComposing) return;
    const target = e.target;
    // A button or the splitter keeps its own Enter and space.
    if ((target instanceof HTMLButtonElement || target.id === "splitter") &&
        (e.key === "Enter" || e.key === " " || e.key.startsWith("Arrow")))
      return;
    if (this.sendKey(e.key, this.modifiers(e))) e.preventDefault();
  },

  // --- sound ---------------------------------------------------------------------

  // Browsers let a page sound only after the student has done something. A
  // running audio context keeps a thread of the browser busy even in silence,
  // so it is suspended whenever no tone is playing.
  unlockAudio() {
    if (this.audio || !window.AudioContext) return;
    try { this.audio = new AudioContext(); } catch (e) { this.audio = null; return; }
    this.silenceSoon(0);
  },

  silenceSoon(milliseconds) {
    clearTimeout(this.audioIdle);
    this.audioIdle = setTimeout(() => { if (this.audio && this.audio.suspend) this.audio.suspend(); },
                                milliseconds + 250);
  },

  tone(hertz, milliseconds) {
    const audio = this.audio;
    if (!audio || milliseconds <= 0) return;
    const play = () => {
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = "square";
      oscillator.frequency.value = hertz;
      gain.gain.value = 0.08;
      oscillator.connect(gain).connect(audio.destination);
      const start = audio.currentTime;
      oscillator.start(start);
      oscillator.stop(start + milliseconds / 1000);
    };
    clearTimeout(this.audioIdle);
    if (audio.state === "running") play();
    else audio.resume().then(play, () => {});
    this.silenceSoon(milliseconds);
  },

  // --- printing ----------------------------------------------------------------------

  // The course's print screen writes the page's text to the printer device,
  // ended by a form feed; the picture is the screen as it stands at that moment.
  printed(bytes) {
    for (const byte of bytes) {
      if (byte === 0x0C) {
        const text = new TextDecoder().decode(new Uint8Array(this.printBuffer));
        this.printBuffer = [];
        this.offerScreen(text, this.module._kv_web_screen_picture(), "Printed screen");
      } else {
        this.printBuffer.push(byte);
      }
    }
  },

  saveScreen() {
    if (!this.module) return;
    this.offerScreen(this.screenText(), this.module._kv_web_screen_picture(), "Screen");
    $("screen").focus();
  },

  offerScreen(text, picture, what) {
    const number = String(++this.prints).padStart(3, "0");
    const canvas = document.createElement("canvas");
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    const context = canvas.getContext("2d");
    const image = context.createImageData(WIDTH, HEIGHT);
    image.data.set(this.module.HEAPU8.subarray(picture, picture + WIDTH * HEIGHT * 4));
    context.putImageData(image, 0, 0);
    const box = $("downloads");
    box.textContent = what + " " + number + ":";
    const link = (name, blob, label) => {
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      a.textContent = label;
      box.appendChild(a);
    };
    link("kvplay-print-" + number + ".txt", new Blob([text], { type: "text/plain;charset=utf-8" }), "text");
    canvas.toBlob((png) => { if (png) link("kvplay-print-" + number + ".png", png, "picture"); }, "image/png");
    box.hidden = false;
  },

  // From the host, when a screen came up: a page to turn to (0 for none) and
  // whether the answer key must stay out of sight.
  booklet(turnTo, keyHidden) { booklet.cue(turnTo, keyHidden); },

  // --- the course's end and the journal --------------------------------------------------

  // The journal, from hosts/web/journal.cpp.
  journalAppend(bytes) {
    const kept = this.store.append(bytes);
    if (!kept) this.notKept();
    return kept;
  },

  journalKeep(wholeBytes) { this.store.truncate(wholeBytes); },

  journalFinished() { this.store.finish(); },

  // Start = WebJournalStart of hosts/web/journal.h.
  journalOpened(start, problem) {
    switch (start) {
      case 1:
        this.replaying = true;
        performance.mark("kv-replay");
        break;
      case 2:
        this.store.setAside();
        this.status("The progress kept in this browser could not be used (the journal " + problem +
                    "): it was set aside, and the course starts afresh.", true);
        break;
      case 3: this.store.finish(); break;
      case 4: this.notKept(); break;
      default: break;
    }
  },

  notKept() {
    this.status("Your progress will not be kept: " + (this.store.failure || "the browser's storage refused it") +
                ". The test can still be taken.", true);
  },

  // The first screen of the run is up: after a replay, where the student left off.
  live() {
    performance.mark("kv-live");
    if (!this.replaying) return;
    this.replaying = false;
    this.status("Resumed where you left off, with the same answers and the same time left: " +
                "the time while the page was closed does not count.");
  },

  ended(status) {
    this.finished = true;
    clearTimeout(this.blinkTimer);
    $("cursor").hidden = true;
    this.paint(true);
    const again = () => location.reload();
    if (this.replaying) {
      // The kept journal did not fit the course after all: it must not be
      // replayed again at the next load.
      this.store.setAside();
      this.notice("The progress kept in this browser could not be replayed into this course, and was set aside.",
                  "Start again", again, true);
      return;
    }
    if (!this.store.keeping) this.store.clear();
    if (status === 2) {
      this.notice("The course could not start: " + this.lastOutput.trim(), "Try again", again, true);
      return;
    }
    this.notice("The program has ended.", "Start again", again);
  },

  lastOutput: "",

  output(bytes) {
    const text = new TextDecoder("latin1").decode(bytes);
    if (text.trim()) {
      this.lastOutput = text;
      console.log("kvplay: " + text.trim());
    }
  },

  startOver() {
    if (!confirm("Start over? Your answers and the time used so far will be lost.")) {
      $("screen").focus();
      return;
    }
    if (this.store) this.store.clear();
    location.reload();
  },
};

// The booklet pane: turning and hiding, kept apart from the course's state so
// that a turn asked for before the booklet has loaded is done once it has.
const booklet = {
  frame: null,
  loaded: false,
  turnTo: 0,
  keyHidden: false,

  document() { return this.loaded ? this.frame.contentDocument : null; },

  apply() {
    const doc = this.document();
    if (!doc) return;
    const key = doc.querySelector('.page[data-page="key"]');
    if (key) key.style.display = this.keyHidden ? "none" : "";
    if (this.turnTo && !document.body.classList.contains("booklet-hidden")) {
      const page = doc.querySelector('.page[data-page="' + this.turnTo + '"]');
      if (page) page.scrollIntoView({ block: "start" });
      document.body.dataset.bookletPage = String(this.turnTo);
      this.turnTo = 0;
    }
  },

  // The booklet's pages fill the pane's width, whatever it is.
  fit() {
    const doc = this.document();
    if (!doc) return;
    const page = doc.querySelector(".page");
    const width = page.offsetWidth + 24;
    const room = this.frame.clientWidth - 18;  // less a scroll bar
    if (room > 0) doc.documentElement.style.zoom = String(Math.min(2, room / width));
  },

  cue(turnTo, keyHidden) {
    if (turnTo) this.turnTo = turnTo;
    this.keyHidden = keyHidden;
    document.body.dataset.answerKey = keyHidden ? "hidden" : "shown";
    this.apply();
  },

  // The page now at the top of the pane ("74", "key", ...), for the student's
  // eye and the tests.
  pageInView() {
    const doc = this.document();
    if (!doc) return null;
    let shown = null;
    for (const page of doc.querySelectorAll(".page")) {
      if (page.offsetParent === null) continue;
      if (page.getBoundingClientRect().top <= 20) shown = page.dataset.page;
    }
    return shown;
  },

  load(name) {
    this.frame = $("booklet");
    this.frame.addEventListener("load", () => {
      const doc = this.frame.contentDocument;
      if (!doc || !doc.querySelector(".page")) {
        this.frame.srcdoc = "<p style='font:16px sans-serif;padding:20px;color:#fff'>The booklet " + name +
                            " could not be loaded.</p>";
        return;
      }
      this.loaded = true;
      this.fit();
      this.apply();
    }, { once: true });
    this.frame.src = name;
  },
};

// --- start-up ------------------------------------------------------------------------------

function kvLoadFailed(name, why) {
  kvPage.notice("The course cannot start: the file " + name + " could not be loaded" + (why ? " (" + why + ")" : "") +
                ".\nCheck that it is in the same folder as this page on the web server.", "Try again",
                () => location.reload(), true);
}

async function fetchFile(name) {
  let response;
  try {
    response = await fetch(name, { cache: "no-cache" });
  } catch (e) {
    throw { name, why: "no answer from the server" };
  }
  if (!response.ok) throw { name, why: response.status + " " + response.statusText };
  return new Uint8Array(await response.arrayBuffer());
}

function makePrinter(m) {
  const device = m.FS.makedev(64, 0);
  m.FS.registerDevice(device, {
    open() {},
    close() {},
    read() { return 0; },
    llseek() { return 0; },  // a printer appends wherever it is asked to
    write(stream, buffer, offset, length) {
      kvPage.printed(buffer.subarray(offset, offset + length));
      return length;
    },
  });
  m.FS.mkdev(PRINTER, device);
}

// The course's files are fetched from the start, while kvplay.js and the
// wasm still load: the program starts once both are there.
const courseFiles = (async () => {
  const manifest = JSON.parse(new TextDecoder().decode(await fetchFile("course.json")));
  const files = await Promise.all(manifest.files.map(fetchFile));
  performance.mark("kv-files");
  return { manifest, files };
})();
courseFiles.catch(() => {});  // reported by kvStart

// Holds the course's lock for as long as the page lives; false when another
// page of this browser holds it. Browsers without the Web Locks API run on.
function holdCourse(base) {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request("kvplay." + base, { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : null;
    }).catch(() => resolve(true));
  });
}

async function kvStart() {
  if (typeof createKvplay !== "function") return kvLoadFailed("kvplay.js");
  performance.mark("kv-script");
  let manifest, files;
  const program = createKvplay({ page: kvPage, print: (t) => console.log(t), printErr: (t) => console.warn(t) });
  try {
    ({ manifest, files } = await courseFiles);
  } catch (failure) {
    return kvLoadFailed(failure.name || "course.json", failure.why);
  }
  let m;
  try {
    m = await program;
  } catch (e) {
    return kvLoadFailed("kvplay.wasm", String(e));
  }
  performance.mark("kv-module");
  // Two pages of the same course would write one journal between them: the
  // first one keeps it, a second one says so and waits to be closed.
  if (!(await holdCourse(manifest.base))) {
    return kvPage.notice("The course is already open in another tab or window of this browser, and only one of " +
                         "them can keep your progress.\nClose the other one, then reload this page.", "Reload",
                         () => location.reload(), true);
  }
  manifest.files.forEach((name, i) => m.FS.writeFile("/" + name, files[i]));
  makePrinter(m);
  kvPage.module = m;
  kvPage.manifest = manifest;
  kvPage.store = new JournalStore("kvplay." + manifest.base + ".journal");
  if (kvPage.store.keeping)
    kvPage.status("Your answers are kept in this browser as you go: reload or come back later to go on.");
  else
    kvPage.notKept();
  const kept = kvPage.store.load();
  if (kept) m.FS.writeFile(STORED_JOURNAL, kept);
  $("screen").focus();
  performance.mark("kv-main");
  m.callMain([manifest.base]);
  // The booklet's forty pages take the main thread a while to lay out: after
  // the course's first screen, not before it.
  booklet.load(manifest.booklet);
}

function setUpPage() {
  kvPage.context = $("screen").getContext("2d", { alpha: false });
  kvPage.image = kvPage.context.createImageData(WIDTH, HEIGHT);
  window.addEventListener("keydown", (e) => kvPage.onKeyDown(e));
  const key = (name) => () => { kvPage.sendKey(name, 0); $("screen").focus(); };
  $("key-f4").addEventListener("click", key("F4"));
  $("key-f10").addEventListener("click", key("F10"));
  $("print").addEventListener("click", () => kvPage.saveScreen());
  $("start-over").addEventListener("click", () => kvPage.startOver());
  $("screen").addEventListener("pointerdown", () => { kvPage.unlockAudio(); $("screen").focus(); });

  const toggle = $("toggle-booklet");
  const showBooklet = (shown) => {
    document.body.classList.toggle("booklet-hidden", !shown);
    toggle.textContent = shown ? "Hide booklet" : "Show booklet";
    toggle.setAttribute("aria-expanded", String(shown));
    kvPage.fitScreen();
    booklet.apply();
  };
  toggle.addEventListener("click", () => {
    showBooklet(document.body.classList.contains("booklet-hidden"));
    $("screen").focus();
  });
  if (window.matchMedia("(max-width: 800px)").matches) showBooklet(false);

  // The splitter: drag (or arrow keys) to share the width between screen and booklet.
  const splitter = $("splitter"), pane = $("booklet-pane");
  const setWidth = (px) => {
    const total = $("panes").clientWidth;
    pane.style.width = Math.max(220, Math.min(total - 200, px)) + "px";
    kvPage.fitScreen();
  };
  splitter.addEventListener("pointerdown", (e) => {
    splitter.setPointerCapture(e.pointerId);
    $("booklet").style.pointerEvents = "none";
    const move = (ev) => setWidth($("panes").getBoundingClientRect().right - ev.clientX);
    const up = () => {
      splitter.removeEventListener("pointermove", move);
      $("booklet").style.pointerEvents = "";
    };
    splitter.addEventListener("pointermove", move);
    splitter.addEventListener("pointerup", up, { once: true });
  });
  splitter.addEventListener("keydown", (e) => {
    if (e.key === "ArrowLeft") setWidth(pane.offsetWidth + 20);
    else if (e.key === "ArrowRight") setWidth(pane.offsetWidth - 20);
  });
  new ResizeObserver(() => kvPage.fitScreen()).observe($("screen-pane"));
  new ResizeObserver(() => booklet.fit()).observe($("booklet-pane"));
  kvPage.fitScreen();
}

setUpPage();
window.kvPage = kvPage;
window.kvBooklet = booklet;
