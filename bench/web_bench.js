// The web version's figures, measured in the system's chromium (headless) on
// this machine; run by bench/web_bench.sh, which builds what it needs.
//
//   node bench/web_bench.js WEB_DIR JOURNAL
//
// WEB_DIR is the web build's folder, JOURNAL the native player's journal of
// the full walkthrough, left unfinished at its last main menu. Reports:
//   - what the page downloads, raw and gzip (-9), by kind and in all (the
//     report program apart: it is fetched only when results are asked for);
//   - from navigation to the first frame and to the main menu on the screen,
//     on a desktop window and on a phone (390 x 844 at 3 device pixels a CSS
//     pixel, touch) (median of several fresh loads; the course itself pauses
//     a second before its heading);
//   - a redraw after a resize: the screen drawn again at the canvas's new
//     device-pixel size, at several sizes;
//   - the replay of the walkthrough's journal: from the program's start to
//     the resumed screen, against a fresh start to its first screen;
//   - the renderer's CPU while the course waits for a key, for 10 seconds, at
//     the main menu (blinking cursor, the page's once-a-second clock tick
//     running) and on the answer sheet (nothing blinks; the live clock runs),
//     with the frames painted meanwhile.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const support = require("../tests/web/support.js");

const [webDir, journalFile] = process.argv.slice(2);
if (!webDir || !journalFile) {
  console.error("usage: node bench/web_bench.js WEB_DIR JOURNAL");
  process.exit(2);
}
const LOADS = 9;
const IDLE_SECONDS = 10;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const kb = (bytes) => (bytes / 1024).toFixed(1) + " KiB";

function sizes() {
  const kinds = { program: [], page: [], "course data": [], booklet: [], report: [] };
  for (const name of fs.readdirSync(webDir).sort()) {
    const file = path.join(webDir, name);
    if (!fs.statSync(file).isFile()) continue;
    const kind = /^kvplay\.[0-9a-f]+\.(js|wasm)$/.test(name) ? "program"
               : /^kvreport\.[0-9a-f]+\.(js|wasm)$/.test(name) ? "report"
               : /-booklet\.[0-9a-f]+\.html$/.test(name) ? "booklet"
               : /\.(html|css|js|webmanifest|svg)$/.test(name) ? "page" : "course data";
    const raw = fs.readFileSync(file);
    kinds[kind].push({ name, raw: raw.length, gzip: zlib.gzipSync(raw, { level: 9 }).length });
  }
  console.log("What the page downloads (raw, gzip -9); the report program only when results are asked for:");
  let raw = 0, gzip = 0;
  for (const [kind, files] of Object.entries(kinds)) {
    const r = files.reduce((a, f) => a + f.raw, 0), g = files.reduce((a, f) => a + f.gzip, 0);
    if (kind !== "report") {
      raw += r;
      gzip += g;
    }
    console.log(`  ${kind.padEnd(12)} ${kb(r).padStart(11)} ${kb(g).padStart(11)}   ` +
                files.map((f) => `${f.name} ${kb(f.raw)}/${kb(f.gzip)}`).join(", "));
  }
  console.log(`  ${"to play".padEnd(12)} ${kb(raw).padStart(11)} ${kb(gzip).padStart(11)}`);
}

// Times (ms from navigation) of the first frame and of the first frame that
// shows the main menu.
const watchFrames = () => {
  window.kvPageHooks = {
    first: 0, menu: 0, frames: 0,
    onFrame(t) {
      ++this.frames;
      if (!this.first) this.first = t;
      if (!this.menu && /MAIN MENU/.test(window.kvPage.screenText())) this.menu = t;
    },
  };
};

const DESKTOP = { viewport: { width: 1400, height: 800 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function firstMenu(browser, url, profile, what) {
  const first = [], menu = [], main = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext(profile);
    await context.addInitScript(watchFrames);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.kvPageHooks.menu > 0, null, { timeout: 20000 });
    const times = await page.evaluate(() => {
      const at = (name) => performance.getEntriesByName(name)[0].startTime;
      return { first: window.kvPageHooks.first, menu: window.kvPageHooks.menu, main: at("kv-main"),
               files: at("kv-files"), script: at("kv-script"), module: at("kv-module") };
    });
    if (process.env.KV_BENCH_VERBOSE) console.log("   ", JSON.stringify(times));
    main.push(times.main);
    first.push(times.first);
    menu.push(times.menu);
    await context.close();
  }
  console.log(`From navigation, ${what} (median of ${LOADS} fresh loads):`);
  const best = (values) => Math.min(...values).toFixed(0);
  console.log(`  program started             ${median(main).toFixed(0)} ms (best ${best(main)}; the files fetched, the wasm compiled)`);
  console.log(`  first frame on the canvas   ${median(first).toFixed(0)} ms (best ${best(first)})`);
  console.log(`  main menu on the canvas     ${median(menu).toFixed(0)} ms (best ${best(menu)}; ` +
              `of which the course's own pause before its heading: 1000 ms)`);
  console.log(`  so the page's own part      ${(median(menu) - 1000).toFixed(0)} ms (best ${(Math.min(...menu) - 1000).toFixed(0)})`);
}

// The redraw after a resize: from the new size to the screen drawn again at
// it (the program scaling the picture, the page putting it on the canvas).
async function resizes(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, deviceScaleFactor: 2 });
  await context.addInitScript(() => {
    window.kvPageHooks = { resizes: [], onResize(ms) { this.resizes.push(ms); } };
  });
  const page = await context.newPage();
  await page.goto(url);
  await support.waitForScreen(page, "MAIN MENU");
  const rows = [];
  for (const width of [400, 800, 1200, 1600]) {
    const times = [];
    for (let i = 0; i < LOADS; ++i) {
      await page.evaluate(() => { window.kvPageHooks.resizes = []; });
      await page.setViewportSize({ width: width + (i % 2) * 8, height: 1200 });
      await page.waitForFunction(() => window.kvPageHooks.resizes.length > 0);
      times.push(await page.evaluate(() => window.kvPageHooks.resizes[window.kvPageHooks.resizes.length - 1]));
    }
    const size = await page.evaluate(() => document.getElementById("screen").width + " x " +
                                           document.getElementById("screen").height);
    rows.push(`  window ${String(width).padStart(4)} CSS px (canvas ${size.padEnd(11)} device px)   ` +
              `${median(times).toFixed(1)} ms (best ${Math.min(...times).toFixed(1)})`);
  }
  console.log(`A redraw after a resize, at 2 device pixels a CSS pixel (median of ${LOADS}):`);
  rows.forEach((r) => console.log(r));
  await context.close();
}

const between = ({ from, to }) => {
  const a = performance.getEntriesByName(from)[0], b = performance.getEntriesByName(to)[0];
  return a && b ? b.startTime - a.startTime : -1;
};

async function replay(browser, url) {
  const journal = fs.readFileSync(journalFile);
  const chunks = [];
  for (let at = 0; at < journal.length; at += 8192) chunks.push(journal.subarray(at, at + 8192).toString("base64"));
  const fresh = [], resumed = [];
  for (let i = 0; i < LOADS; ++i) {
    for (const withJournal of [false, true]) {
      const context = await browser.newContext({ viewport: { width: 1400, height: 800 } });
      if (withJournal) {
        await context.addInitScript((parts) => {
          parts.forEach((part, i) => localStorage.setItem("kvplay.KV12.journal." + i, part));
        }, chunks);
      }
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => performance.getEntriesByName("kv-live").length > 0, null, { timeout: 30000 });
      if (withJournal) {
        const status = await page.textContent("#status");
        if (!/Resumed/.test(status)) throw new Error("the walkthrough's journal was not resumed: " + status);
        await support.waitForScreen(page, "MAIN MENU");
      }
      (withJournal ? resumed : fresh).push(await page.evaluate(between, { from: "kv-main", to: "kv-live" }));
      await context.close();
    }
  }
  console.log(`Replay of the walkthrough's journal (${journal.length} bytes, median of ${LOADS}):`);
  console.log(`  program start to the resumed main menu   ${median(resumed).toFixed(1)} ms`);
  console.log(`  program start to a fresh run's first screen ${median(fresh).toFixed(1)} ms`);
  console.log(`  so the replay itself                      ${(median(resumed) - median(fresh)).toFixed(1)} ms`);
}

// The score report of the walkthrough's journal in the page: the first one
// with the report program fetched and compiled, then one more of the same
// journal (the replay and the page's HTML alone).
async function report(browser, url) {
  const journal = fs.readFileSync(journalFile);
  const chunks = [];
  for (let at = 0; at < journal.length; at += 8192) chunks.push(journal.subarray(at, at + 8192).toString("base64"));
  const first = [], again = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext({ viewport: { width: 1400, height: 800 } });
    await context.addInitScript((parts) => {
      parts.forEach((part, i) => localStorage.setItem("kvplay.KV12.journal." + i, part));
    }, chunks);
    const page = await context.newPage();
    await page.goto(url);
    await support.waitForScreen(page, "MAIN MENU", 30000);
    const timed = () => page.evaluate(async () => {
      const results = window.kvPage.results;
      const start = performance.now();
      const html = await results.reportOf(results.journals()[0]);
      if (!/Score report/.test(html)) throw new Error("no report made");
      return performance.now() - start;
    });
    first.push(await timed());
    again.push(await timed());
    await context.close();
  }
  console.log(`The score report of the walkthrough's journal in the page (median of ${LOADS}):`);
  console.log(`  the first, with the report program fetched and compiled  ${median(first).toFixed(0)} ms`);
  console.log(`  another (the replay and the HTML)                       ${median(again).toFixed(0)} ms`);
}

// CPU ticks (utime + stime) of every process under `rootPid` (not its own):
// the browser that this script started, and all of its processes.
function browserTicks(rootPid) {
  const parent = new Map(), ticks = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, "utf8"); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid) || 0; p > 1; p = parent.get(p) || 0) {
      if (p === rootPid) { total += t; break; }
    }
  }
  return total;
}

async function idle(browser, url) {
  const rootPid = process.pid;
  const ticksOver = async (page) => {
    const t0 = browserTicks(rootPid);
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    return browserTicks(rootPid) - t0;
  };
  const percent = (ticks) => `${ticks} ticks = ${(ticks / IDLE_SECONDS).toFixed(1)} % of a core`;
  console.log(`CPU while the course waits for a key, over ${IDLE_SECONDS} s: the page's main thread (the ` +
              `renderer's busy time) and all of chromium's processes (ticks of 10 ms):`);
  {
    const context = await browser.newContext({ viewport: { width: 1400, height: 800 } });
    const blank = await context.newPage();
    await blank.goto(url + "course.json");
    await blank.waitForTimeout(500);
    console.log(`  ${"a page with nothing on it".padEnd(36)} ${"".padStart(40)} chromium: ${percent(await ticksOver(blank))}`);
    await context.close();
  }
  const context = await browser.newContext({ viewport: { width: 1400, height: 800 } });
  await context.addInitScript(watchFrames);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(url);
  const metric = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value;
  };
  const measure = async (what) => {
    await page.waitForFunction(() => window.kvPage.waitingForKey());
    await page.waitForTimeout(500);
    const frames0 = await page.evaluate(() => window.kvPageHooks.frames);
    const before = await metric();
    const ticks = await ticksOver(page);
    const busy = (await metric()) - before;
    const frames = (await page.evaluate(() => window.kvPageHooks.frames)) - frames0;
    console.log(`  ${what.padEnd(36)} main thread ${(busy * 1000).toFixed(1).padStart(5)} ms ` +
                `= ${(busy / IDLE_SECONDS * 100).toFixed(2)} %, ${String(frames).padStart(2)} frames;` +
                `  chromium: ${percent(ticks)}`);
  };
  await support.waitForScreen(page, "MAIN MENU");
  await measure("main menu (cursor, clock tick)");
  await page.keyboard.press("2");
  await page.keyboard.press("Enter");
  await support.waitForScreen(page, "SECTION I -- VERBAL");
  await measure("timed answer sheet (live clock)");
  await context.close();
}

(async () => {
  sizes();
  const server = await support.startServer(webDir);
  const browser = await support.launchBrowser();
  try {
    await firstMenu(browser, server.url, DESKTOP, "desktop 1400 x 800");
    await firstMenu(browser, server.url, PHONE, "phone 390 x 844 at ratio 3, touch");
    await resizes(browser, server.url);
    await replay(browser, server.url);
    await report(browser, server.url);
    await idle(browser, server.url);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
