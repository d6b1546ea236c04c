// The page around the course: loads this version's files, starts the program,
// and hands its calls (Module.page) to the part of the page that deals with
// them: the screen, the keys, the speaker, the prints, the journal's storage,
// the booklet, the dialogs, the bar. Each part is a module of its own.
import { Booklet } from "./booklet.js";
import { JOURNAL_START, KEY_TAKEN, PRINTER_PATH, STORED_JOURNAL_PATH } from "./constants.js";
import { Dialogs } from "./dialogs.js";
import { LoadError, PageError } from "./errors.js";
import { KeyInput } from "./keys.js";
import { Keypad } from "./keypad.js";
import { fetchCourse, fetchManifest, loadProgram, manifestEntries, Progress, startServiceWorker } from "./loader.js";
import { download, Prints } from "./prints.js";
import { ScreenReader } from "./reader.js";
import { romanValue, sectionNumeral, sheetQuestions, tapTarget } from "./sheet.js";
import { ScreenView } from "./screen.js";
import { Speaker } from "./sound.js";
import { Results } from "./results.js";
import { JournalStore } from "./store.js";

const $ = (id) => document.getElementById(id);
const TICK_MS = 1000;
const KEY_NAME_BYTES = 64;  // the longest DOM key name is far shorter

function clockTime(when) {
  return new Date(when).toLocaleTimeString([], { hour: "2-digit", minute: "2-digit", hourCycle: "h23" });
}

function dayAndTime(when) {
  return new Date(when).toLocaleString([], { weekday: "long", day: "numeric", month: "long", hour: "2-digit",
                                            minute: "2-digit", hourCycle: "h23" });
}

class Page {
  constructor() {
    this.hooks = window.kvPageHooks || {};  // tests and benchmarks watch frames here
    this.module = null;
    this.manifest = null;
    this.store = null;
    this.finished = false;
    this.replaying = false;
    this.wake = null;
    this.lastOutput = "";
    this.pausedFrom = null;
    this.dialogs = new Dialogs($("dialog"));
    this.screen = new ScreenView($("screen"), $("screen-box"), $("screen-pane"), $("cursor"), this.hooks);
    this.reader = new ScreenReader($("screen-live"), $("screen-text"));
    this.screen.onChange = () => this.screenChanged();
    this.speaker = new Speaker();
    this.prints = new Prints($("downloads"));
    this.booklet = new Booklet($("booklet"), (w) => this.keys.watchFrame(w));
    this.booklet.hidden = () => document.body.classList.contains("booklet-hidden");
    this.keys = new KeyInput((key, modifiers) => this.sendKey(key, modifiers),
                             () => this.dialogs.open || this.results.open);
    this.results = new Results($("results-dialog"), this);
    this.keypad = new Keypad($("keypad"), $("toggle-keypad"), (key) => this.sendKey(key, 0),
                             (key) => this.askThenSend(key));
    this.setUpBar();
  }

  // --- the bar -----------------------------------------------------------------

  status(text, warning) {
    const line = $("status");
    line.textContent = text;
    line.classList.toggle("warning", !!warning);
  }

  setUpBar() {
    $("key-f4").addEventListener("click", () => this.askThenSend("F4"));
    $("key-f10").addEventListener("click", () => this.askThenSend("F10"));
    $("print").addEventListener("click", () => this.saveScreen());
    $("start-over").addEventListener("click", () => this.startOver());
    $("save-record").addEventListener("click", () => this.downloadRecord());
    $("results").addEventListener("click", () => this.results.showLatest());
    $("past-tests").addEventListener("click", () => this.results.showPast());
    $("show-key").addEventListener("click", () => this.askForKey());
    $("toggle-text").addEventListener("click", () => {
      const view = $("screen-text");
      view.hidden = !view.hidden;
      $("toggle-text").setAttribute("aria-expanded", String(!view.hidden));
    });
    const canvas = $("screen");
    canvas.addEventListener("pointerdown", () => { this.speaker.unlock(); canvas.focus(); });
    canvas.addEventListener("click", (e) => this.tap(e));

    const toggle = $("toggle-booklet");
    const showBooklet = (shown) => {
      document.body.classList.toggle("booklet-hidden", !shown);
      toggle.textContent = shown ? "Hide booklet" : "Show booklet";
      toggle.setAttribute("aria-expanded", String(shown));
      this.screen.fit();
      if (shown) this.followBooklet(true);
      this.booklet.fit();
      this.booklet.apply();
    };
    // A button pressed with the mouse gives the focus back to the screen, so
    // that the next ENTER is the course's, not the button's again.
    toggle.addEventListener("click", () => {
      showBooklet(document.body.classList.contains("booklet-hidden"));
      $("screen").focus();
    });
    if (matchMedia("(max-width: 800px)").matches) showBooklet(false);
    $("booklet-full").addEventListener("click", () => {
      const full = !document.body.classList.contains("booklet-full");
      document.body.classList.toggle("booklet-full", full);
      $("booklet-full").textContent = full ? "Back to the screen" : "Booklet full screen";
      $("booklet-full").setAttribute("aria-pressed", String(full));
      if (full) showBooklet(true);
      this.screen.fit();
      this.booklet.fit();
      if (!full) $("screen").focus();
    });

    // The splitter: drag (or arrow keys) to share the width between screen and booklet.
    const splitter = $("splitter"), pane = $("booklet-pane");
    const setWidth = (px) => {
      const total = $("panes").clientWidth;
      pane.style.width = Math.max(220, Math.min(total - 200, px)) + "px";
      splitter.setAttribute("aria-valuenow", String(Math.round(pane.offsetWidth / total * 100)));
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
    new ResizeObserver(() => this.booklet.fit()).observe(pane);
  }

  // The live clock and the journal's warnings, and the journal's record of
  // the time passing while the course waits.
  tick() {
    // Only while the course waits for a key: never in the middle of its statements.
    if (!this.module || this.finished || this.wake === null) return;
    const [clock, ...warnings] = this.module.UTF8ToString(this.module._kv_web_tick()).split("\n");
    if (clock !== this.shownClock) {
      this.shownClock = clock;
      $("clock").textContent = clock;
      $("clock").hidden = !clock;
    }
    const warning = warnings.join(" ");
    if (warning && warning !== this.shownWarning) this.status(warning, true);
    this.shownWarning = warning;
  }

  // --- the screen and the keys -------------------------------------------------

  frameReady() { this.screen.frameReady(); }

  screenText() { return this.screen.text(); }

  screenLines() { return this.screenText().split("\n"); }

  screenChanged() {
    this.reader.changed(() => this.screenText());
    if (/RESULTS OF THE TIMED TEST/.test(this.screenText())) this.resultsReached();
    this.followBooklet(false);
  }

  // The results menu: the answer key is shown from now on, and the page's
  // report of the test can be had.
  resultsReached() {
    if (this.booklet.keyHidden) this.revealKey();
    if (!$("results").hidden) return;
    $("results").hidden = false;
    if (this.store && !this.store.meta.resultsReached) {
      this.store.meta.resultsReached = true;
      this.store.writeMeta();
      this.status("Your results are ready: \"Results\" shows your score report, to read and to print.");
    }
  }

  resultsClosed() { if (!this.finished) $("screen").focus(); }

  // The answer key: once the results have been reached, for the rest of the session.
  revealKey() {
    this.booklet.revealKey();
    $("show-key").hidden = true;
    if (this.store && !this.store.meta.keyShown) {
      this.store.meta.keyShown = true;
      this.store.writeMeta();
    }
  }

  async askForKey() {
    const yes = await this.dialogs.ask("Show the answer key? It gives the right answer to every question of the " +
                                       "test, so it is best kept for after the timed test.",
                                       [{ label: "Show the answer key", value: true, key: "Y" },
                                        { label: "Go back", value: false, key: "N" }], { cancel: false });
    if (yes) this.revealKey();
    $("screen").focus();
  }

  // Where the course stands (app/web_main.cpp's kv_web_course_state): the
  // section's title, the responses of the section in hand, the question in
  // hand and the mode.
  courseState() {
    const [title = "", responses = "", item = "", mode = ""] =
      this.module.UTF8ToString(this.module._kv_web_course_state()).split("\t");
    return { title, responses, item, mode };
  }

  // In review and practice the booklet turns to the question on the screen;
  // opened on a timed sheet (`now`), to the question the pointer is at.
  followBooklet(now) {
    if (!this.module || !this.booklet.loaded) return;
    const { title, item, mode } = this.courseState();
    const numeral = sectionNumeral([title]);
    const lines = this.screenLines();
    const onTimedSheet = mode === "T" && /Simulated Answer Sheet/.test(lines[2] || "");
    let question = Number(item);
    if (onTimedSheet) {
      const current = now ? sheetQuestions(lines).find((q) => q.current) : null;
      question = current ? current.number : 0;
    }
    if (!numeral || !question) return;
    const key = numeral + "/" + question;
    if (key === this.followed && !now) return;
    this.followed = key;
    this.booklet.turnToQuestion(romanValue(numeral), question);
  }

  // True when the course took the key. An Esc may be held back, to see
  // whether a digit follows (Esc then 1-9, 0 stands for F1-F10): the course
  // gets it by itself once its deadline has passed.
  sendKey(key, modifiers) {
    if (!this.module || this.finished) return false;
    const taken = this.module._kv_web_key(this.keyName(key), modifiers);
    if (taken === 0) return false;
    this.speaker.unlock();
    if (taken === KEY_TAKEN.QUEUED) this.wakeCourse();
    this.watchEscape();
    return true;
  }

  // The key's name as a C string, in a buffer of the page's own. Not ccall:
  // called while the course is suspended, ccall hands back a promise (and
  // frees its stack only when the course next returns), not the answer.
  keyName(key) {
    const bytes = new TextEncoder().encode(key);
    const length = Math.min(bytes.length, KEY_NAME_BYTES - 1);
    if (!this.keyBuffer) this.keyBuffer = this.module._malloc(KEY_NAME_BYTES);
    this.module.HEAPU8.set(bytes.subarray(0, length), this.keyBuffer);
    this.module.HEAPU8[this.keyBuffer + length] = 0;
    return this.keyBuffer;
  }

  wakeCourse() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  watchEscape() {
    clearTimeout(this.escapeTimer);
    if (this.finished) return;
    const due = this.module._kv_web_escape_due();
    if (due < 0) return;
    this.escapeTimer = setTimeout(() => {
      if (this.finished) return;
      if (this.module._kv_web_expire_escape()) this.wakeCourse();
      this.watchEscape();
    }, due);
  }

  nextKey() { return new Promise((resolve) => { this.wake = resolve; }); }

  // Whether the course stands waiting for a key (for the tests and benchmarks).
  waitingForKey() { return this.wake !== null && !this.screen.paintPending; }

  // A tap on the answer sheet: on a bubble, the keys that mark that letter
  // for that question; on a question's number, the keys that go to it.
  tap(e) {
    if (!this.module || this.finished) return;
    const lines = this.screenLines();
    const { row, column } = this.screen.cellAt(e.clientX, e.clientY, 80);
    const target = tapTarget(lines, row, column);
    if (!target) return;
    const keys = [...String(target.question), "Enter"];
    if (target.letter) keys.push(target.letter, "Enter");
    for (const key of keys) this.sendKey(key, 0);
  }

  // F4 and F10 from the page's buttons ask first; typed, they act at once.
  async askThenSend(key) {
    const numeral = sectionNumeral(this.screenLines());
    const question = key === "F10" ? "End the program? Your test is kept and you can go on later."
                   : numeral ? "Hand in Section " + numeral + "? You cannot come back to it."
                   : "End this part of the course (F4)?";
    const yes = key === "F10" ? "End the program" : numeral ? "Hand in Section " + numeral : "End this part";
    const answer = await this.dialogs.ask(question, [
      { label: yes, value: true, key: "Y" },
      { label: "Go back", value: false, key: "N" },
    ], { cancel: false });
    if (answer) this.sendKey(key, 0);
    $("screen").focus();
  }

  // --- sound and prints ---------------------------------------------------------

  tone(hertz, milliseconds) { this.speaker.tone(hertz, milliseconds); }

  printed(bytes) { this.prints.printed(bytes, () => this.picture()); }

  picture() {
    const p = this.module._kv_web_screen_picture();
    return this.module.HEAPU8.subarray(p, p + 640 * 200 * 4);
  }

  saveScreen() {
    if (!this.module) return;
    this.prints.offer(this.screenText(), this.picture(), "Screen");
    $("screen").focus();
  }

  booklet_(turnTo) { this.booklet.cue(turnTo); }

  // --- the journal ----------------------------------------------------------------

  // Every record is kept in the page's memory, stored or not: once the
  // storage has stopped taking them the journal goes on there, so that the
  // record the student downloads is whole.
  journalAppend(bytes) {
    const wasKeeping = this.store.keeping;
    if (!this.store.append(bytes) && wasKeeping) this.storageStopped();
    return true;
  }

  journalKeep(wholeBytes) { this.store.truncate(wholeBytes); }

  // The main menu's exit: the session is finished.
  journalFinished() { this.store.finish(); }

  journalOpened(start, problem) {
    switch (start) {
      case JOURNAL_START.Resumed:
        this.replaying = true;
        break;
      case JOURNAL_START.SetAside:
        this.store.setAside(problem);
        this.store.useManifest(this.manifest);
        // A reason the page found first (an update whose files are gone) says more than the journal's.
        this.setAsideNotice = this.setAsideNotice ||
                              "The test kept in this browser could not be taken up again (its record " + problem +
                              "), so the course starts afresh. The old record is kept aside, not deleted.";
        break;
      case JOURNAL_START.AfterEnd:
        this.store.finish();
        this.store.useManifest(this.manifest);
        break;
      case JOURNAL_START.Fresh:
        this.store.useManifest(this.manifest);
        break;
      case JOURNAL_START.NotKept:
        this.notKept();
        break;
      default: break;
    }
  }

  notKept() {
    $("save-record").hidden = false;
    const why = this.store.failure ? this.store.failure.message : "the browser's storage refused it";
    this.status("Your progress will not be kept: " + why + ". The test can still be taken, and " +
                "\"Download my test record\" saves it as a file.", true);
  }

  // The storage filled in the middle of the run: what is stored stays, and
  // from here on the record lives only in this page until it is downloaded.
  async storageStopped() {
    const failure = this.store.failure;
    $("save-record").hidden = false;
    if (!failure || !failure.full) return this.notKept();
    const at = clockTime(this.store.fullAt.when);
    this.status("The browser's storage is full: your progress is kept up to " + at + ", not after.", true);
    await this.dialogs.ask("The browser's storage for this page is full.\n\nYour test is kept up to " + at +
                           ". What you do from now on is not kept in this browser: a reload or a closed tab " +
                           "would take you back to " + at + ".\n\nDownload your test record to keep all of it " +
                           "as a file (kvplay --resume=FILE goes on with it).",
                           [{ label: "Download my test record", value: true, key: "D", action: "download" },
                            { label: "Go on without it", value: false, key: "G" }], { cancel: false })
      .then((yes) => { if (yes) this.downloadRecord(); });
    $("screen").focus();
  }

  downloadRecord() {
    if (!this.store) return;
    const stamp = new Date().toISOString().slice(0, 16).replace(/[:T]/g, "-");
    download(this.manifest.base + "-" + stamp + ".journal",
             new Blob([this.store.bytes()], { type: "application/octet-stream" }));
  }

  // The first screen of the run is up: after a replay, where the student left off.
  live() {
    performance.mark("kv-live");
    if (this.setAsideNotice) this.status(this.setAsideNotice, true);
    else if (!this.replaying && this.store.keeping)
      this.status("A new test. Your answers are kept in this browser as you go: reload or come back later to " +
                  "go on (a private window forgets them when it is closed).");
    if (!this.replaying) return;
    this.replaying = false;
    const paused = this.pausedFrom ? "paused from " + clockTime(this.pausedFrom) + " to " + clockTime(Date.now()) +
                                     ", which does not count" : "the time while the page was closed does not count";
    this.status("Resumed where you left off, with the same answers and the same time left (" + paused + ").");
    if (!this.store.meta.ended) return;
    if (takeFlag("kvplay.goOn")) {
      this.store.clearEnded();
      return;
    }
    this.offerEnded();
  }

  // A test ended by F10: offered back, with where it stopped.
  async offerEnded() {
    const ended = this.store.meta.ended;
    const { title, responses } = this.courseState();
    const numeral = sectionNumeral([title]);
    const lines = this.screenLines();
    const marked = (responses || "").replace(/ /g, "").length;
    const where = [];
    if (numeral && /Simulated Answer Sheet/.test(lines[2] || "")) {
      where.push("Section " + numeral);
      const left = (this.shownClock || "").match(/([0-9]+:[0-9]+) left/);
      if (left) where.push(left[1] + " left");
      where.push(marked + (marked === 1 ? " answer" : " answers") + " marked in it");
    } else {
      where.push("at " + (lines.find((l) => /MENU/.test(l)) || "a menu").trim().toLowerCase());
    }
    $("screen-box").classList.add("veiled");
    const answer = await this.dialogs.ask(
      "You have a test you stopped on " + dayAndTime(ended.when) + ": " + where.join(", ") + ".\n" +
      "The time while it was stopped does not count.\n\nENTER goes on with it; N starts a new test " +
      "(the old one is kept aside).",
      [{ label: "Go on with it", value: true, key: "Enter" }, { label: "New test", value: false, key: "N" }],
      { cancel: true });
    $("screen-box").classList.remove("veiled");
    if (answer) {
      this.store.clearEnded();
      $("screen").focus();
      return;
    }
    this.store.setAside("started afresh after it was ended");
    location.reload();
  }

  // `left`: F10 ended the program, not the test: the session stays (the
  // journal has withdrawn the key that ended it), to be offered back.
  ended(status, left) {
    if (left && this.store) this.store.markEnded();
    this.finished = true;
    this.screen.stop();
    $("clock").hidden = true;
    const again = () => location.reload();
    if (this.replaying) {
      // The kept journal did not fit the course after all: it must not be
      // replayed again at the next load.
      this.store.setAside("does not fit this course");
      this.notice("The test kept in this browser could not be taken up again in this version of the course. " +
                  "Its record is kept aside, not deleted.", "Start again", again, true);
      return;
    }
    if (status === 2) {
      this.notice("The course could not start: " + this.lastOutput.trim(), "Try again", again, true);
      return;
    }
    if (this.store.meta.ended)
      this.notice("The program has ended. Your test is kept: reload this page, or come back later, to go on " +
                  "with it.", "Go on with the test", () => {
        setFlag("kvplay.goOn");  // asked already: no second question after the reload
        location.reload();
      });
    else this.notice("The program has ended.", "Start again", again);
  }

  output(bytes) {
    const text = new TextDecoder("latin1").decode(bytes);
    if (text.trim()) {
      this.lastOutput = text;
      console.log("kvplay: " + text.trim());
    }
  }

  notice(text, button, action, error) {
    this.dialogs.ask(text, [{ label: button, value: true }], { error, role: error ? "alertdialog" : "dialog" })
      .then(action);
  }

  async startOver() {
    const yes = await this.dialogs.ask("Start over? The test you are taking is kept aside, and a new one starts " +
                                       "with no answers and the full time.",
                                       [{ label: "Start over", value: true, key: "Y" },
                                        { label: "Go back", value: false, key: "N" }], { cancel: false });
    if (!yes) return $("screen").focus();
    if (this.store) this.store.setAside("the student started over");
    location.reload();
  }

  // --- start-up ---------------------------------------------------------------------

  loadFailed(error) {
    const file = error instanceof LoadError ? error.file : "the program";
    const why = error instanceof LoadError ? error.why : error.message;
    const offline = !navigator.onLine ? "\nThis device seems to have no network." : "";
    this.progress(null);
    this.notice("The course cannot start: " + file + " could not be loaded (" + why + ")." + offline +
                "\nCheck the connection, or that the file is on the web server beside this page.", "Try again",
                () => location.reload(), true);
  }

  progress(fraction) {
    const bar = $("progress");
    if (fraction === null) { bar.hidden = true; return; }
    bar.hidden = false;
    bar.value = fraction;
    $("progress-label").textContent = "Loading the course: " + Math.round(fraction * 100) + " %";
  }

  // The manifest to play: the version a test in progress was started with,
  // while its files can still be had (the service worker keeps them), else this one.
  async chooseManifest(current) {
    const kept = this.store.meta.manifest;
    const inProgress = this.store.read(this.store.name).bytes !== null;
    if (!kept || !inProgress || kept.version === current.version) return { manifest: current };
    try {
      const progress = new Progress(kept, (f) => this.progress(f));
      return { manifest: kept, loaded: await fetchCourse(kept, progress), progress, older: true };
    } catch (e) {
      return { manifest: current, missed: kept };
    }
  }

  async start() {
    performance.mark("kv-script");
    this.progress(0);
    let current;
    try {
      current = await fetchManifest();
    } catch (e) {
      return this.loadFailed(e);
    }
    this.store = new JournalStore("kvplay." + current.base);
    if (!(await holdCourse(current.base))) {
      return this.notice("The course is already open in another tab or window of this browser, and only one of " +
                         "them can keep your progress.\nClose the other one, then reload this page.", "Reload",
                         () => location.reload(), true);
    }
    const choice = await this.chooseManifest(current);
    const manifest = this.manifest = choice.manifest;
    let loaded = choice.loaded, createKvplay, progress = choice.progress || new Progress(manifest, (f) => this.progress(f));
    try {
      [loaded, createKvplay] = await Promise.all([loaded || fetchCourse(manifest, progress),
                                                  loadProgram(manifest.program, progress)]);
    } catch (e) {
      return this.loadFailed(e);
    }
    performance.mark("kv-files");
    let m;
    try {
      m = await createKvplay({ page: this.calls(), wasmBinary: loaded.wasm, print: (t) => console.log(t),
                               printErr: (t) => console.warn(t) });
    } catch (e) {
      return this.loadFailed(new LoadError(manifest.wasm.name, String(e.message || e), { cause: e }));
    }
    performance.mark("kv-module");
    this.progress(null);
    manifest.files.forEach((f, i) => m.FS.writeFile("/" + f.name, loaded.files[i]));
    this.courseFiles = loaded.files;  // the report program replays the course from them too
    makePrinter(m, (bytes) => this.printed(bytes));
    this.module = m;
    this.screen.attach(m);
    const reportEntries = (mf) => (mf.report ? [mf.report.program, mf.report.wasm] : []);
    const keep = [...new Set([...manifestEntries(manifest), ...manifestEntries(current), ...reportEntries(manifest),
                              ...reportEntries(current)].map((e) => e.url))];
    startServiceWorker(keep);
    // Asks the browser not to clear the stored test when space runs short.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    if (!this.store.keeping) this.notKept();
    this.pausedFrom = this.store.meta.lastSeen || null;
    const kept = this.store.load();
    if (this.store.unreadable)
      this.setAsideNotice = "The test kept in this browser could not be read back (" + this.store.unreadable +
                            "): it is kept aside, and a new test starts.";
    if (choice.missed)
      this.setAsideNotice = "This page was updated since your test began, and the files your test was started " +
                            "with are no longer on the server: it is kept aside, and a new test starts.";
    if (kept) m.FS.writeFile(STORED_JOURNAL_PATH, kept);
    if (kept && this.store.meta.keyShown) this.revealKey();
    if (this.store.meta.finished || (kept && this.store.meta.resultsReached)) $("results").hidden = false;
    $("screen").focus();
    performance.mark("kv-main");
    m.callMain([manifest.base]);
    // The booklet's forty pages take the main thread a while to lay out: after
    // the course's first screen, not before it.
    if (manifest.booklet) this.booklet.load(manifest.booklet);
    setInterval(() => this.tick(), TICK_MS);
    addEventListener("pagehide", () => this.store.seen());
    setInterval(() => this.store.seen(), 10 * TICK_MS);
  }

  // What the program calls (Module.page).
  calls() {
    const page = this;
    return {
      output: (b) => page.output(b), frameReady: () => page.frameReady(), booklet: (t, k) => page.booklet_(t, k),
      tone: (h, ms) => page.tone(h, ms), live: () => page.live(), ended: (s, l) => page.ended(s, l),
      nextKey: () => page.nextKey(), journalAppend: (b) => page.journalAppend(b),
      journalKeep: (n) => page.journalKeep(n), journalFinished: (s) => page.journalFinished(s),
      journalOpened: (s, p) => page.journalOpened(s, p),
    };
  }
}

// A flag for the next load of this tab; nothing when the browser stores nothing.
function setFlag(name) {
  try { sessionStorage.setItem(name, "1"); } catch (e) { /* the question is asked again */ }
}

function takeFlag(name) {
  try {
    const set = sessionStorage.getItem(name) !== null;
    sessionStorage.removeItem(name);
    return set;
  } catch (e) {
    return false;
  }
}

function makePrinter(m, printed) {
  const device = m.FS.makedev(64, 0);
  m.FS.registerDevice(device, {
    open() {},
    close() {},
    read() { return 0; },
    llseek() { return 0; },  // a printer appends wherever it is asked to
    write(stream, buffer, offset, length) {
      printed(buffer.subarray(offset, offset + length));
      return length;
    },
  });
  m.FS.mkdev(PRINTER_PATH, device);
}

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

const page = new Page();
window.kvPage = page;
window.kvBooklet = page.booklet;
window.kvSheet = { sheetQuestions, tapTarget };
page.start().catch((e) => page.loadFailed(e instanceof PageError ? e : new PageError(String(e.message || e))));
