// The web version in a real browser: the system's chromium, headless, against
// the web build's folder served from 127.0.0.1. Run by tests/web/run.sh.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const shared = s.useBrowser();

// At two device pixels a CSS pixel the canvas has over two pixels a dot:
// canvasRgb reads it dot for dot.
function openPage({ url, init, viewport = { width: 1400, height: 800 }, ratio = 2 } = {}) {
  return shared.open({ viewport, deviceScaleFactor: ratio }, { url, init });
}

const atMainMenu = s.atMainMenu;

test("the main menu appears with no key pressed, dot for dot the native renderer's", async () => {
  const { context, page, errors } = await openPage();
  await atMainMenu(page);
  const native = s.nativeScreens("0\r");
  try {
    const menu = s.readPngRgb(native.pictures[0]);
    assert.equal(menu.width, 640);
    assert.equal(menu.height, 200);
    assert.equal(await s.waitForCanvas(page, menu.rgb), 0, "the canvas differs from the native picture");
  } finally {
    native.cleanUp();
  }
  // The input's cursor is the page's, over the canvas: on row 23, column 0,
  // the bottom scan line of the cell, in the cell's light grey.
  const cursor = await page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    const element = document.querySelector("#cursor i:not([hidden])");
    const band = element.getBoundingClientRect();
    const dot = (y) => (y - box.top) / box.height * 200;
    return { hidden: document.getElementById("cursor").hidden, top: dot(band.top), bottom: dot(band.bottom),
             left: (band.left - box.left) / box.width * 640, colour: getComputedStyle(element).backgroundColor };
  });
  assert.equal(cursor.hidden, false);
  assert.ok(Math.abs(cursor.top - (23 * 8 + 7)) < 0.5 && Math.abs(cursor.bottom - 24 * 8) < 0.5, JSON.stringify(cursor));
  assert.ok(Math.abs(cursor.left) < 0.5);
  assert.equal(cursor.colour, "rgb(170, 170, 170)");
  assert.deepEqual(errors, []);
  await context.close();
});

test("answers marked on the timed answer sheet are drawn as the native player draws them", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  const keys = ["2", "Enter", "B", "Enter", "D", "Enter", "3", "Enter", "E", "Enter"];
  await s.press(page, keys);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  const native = s.nativeScreens("2\rB\rD\r3\rE\r");
  try {
    const last = s.readPngRgb(native.pictures[native.pictures.length - 1]);
    assert.equal(await s.waitForCanvas(page, last.rgb), 0, "the marked sheet differs from the native one");
  } finally {
    native.cleanUp();
  }
  await context.close();
});

test("the F4 button hands in the section, and the booklet turns to Section II's first page", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await page.waitForFunction(() => window.kvBooklet.pageInView() === "68");
  assert.equal(await page.evaluate(() => document.getElementById("cursor").hidden), true, "no cursor in graphics");
  await page.click("#key-f4");
  assert.equal(await s.dialogText(page), "Hand in Section I? You cannot come back to it.");
  await page.keyboard.press("Enter");
  await s.waitForScreen(page, /SECTION II -- ANALYTICAL +\(PG\. 74-78\)/);
  await page.waitForFunction(() => window.kvBooklet.pageInView() === "74");
  // The answer key stays out of sight while the timed test runs.
  const key = await page.evaluate(() => {
    const doc = document.getElementById("booklet").contentDocument;
    return getComputedStyle(doc.querySelector('.page[data-page="key"]')).display;
  });
  assert.equal(key, "none");
  await context.close();
});

test("the practice sheet turns the booklet too, and the answer key stays hidden in practice", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["1", "Enter", "5", "Enter"]);
  await s.waitForScreen(page, /SECTION V -- ANALYTICAL +\(PG\. 92-97\)/);
  await page.waitForFunction(() => window.kvBooklet.pageInView() === "92");
  assert.equal(await page.evaluate(() => document.body.dataset.answerKey), "hidden");
  await context.close();
});

test("a course file that cannot be loaded is named on the page", async () => {
  const missing = await s.startServer(s.WEB_DIR, { missing: [/^KV12\.[0-9a-f]+\.FRM$/] });
  try {
    const { context, page } = await openPage({ url: missing.url });
    const text = await s.dialogText(page);
    assert.match(text, /KV12\.FRM/);
    assert.match(text, /404/);
    await context.close();
  } finally {
    await missing.close();
  }
});

test("with storage refused the test is still playable, and the page says progress is not kept", async () => {
  const refuse = () => {
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("refused", "SecurityError"); } });
  };
  const { context, page, errors } = await openPage({ init: refuse });
  await atMainMenu(page);
  assert.match(await page.textContent("#status"), /will not be kept/);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the main menu's 0 ends the program and the page offers to start again", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await page.keyboard.press("0");
  await page.keyboard.press("Enter");
  assert.match(await s.dialogText(page), /The program has ended/);
  await s.answerDialog(page, "Start again");
  await atMainMenu(page);
  assert.doesNotMatch(await page.textContent("#status"), /Resumed/, "a finished run is not resumed");
  await context.close();
});

test("a second page of the same course in the same browser keeps its hands off the journal", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["1", "Enter"]);
  const second = await context.newPage();
  await second.goto(shared.server.url);
  assert.match(await s.dialogText(second), /already open in another tab/);
  await second.close();
  // The first goes on, and its journal is whole.
  await page.reload();
  await page.waitForFunction(() => /Resumed/.test(document.getElementById("status").textContent));
  await context.close();
});

test("a reload in the middle of Section II comes back to the same screen, answers and time left", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 1400, height: 800 }, deviceScaleFactor: 2 });
  await context.clock.install({ time: new Date("2026-01-05T09:00:00") });
  let page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(shared.server.url);
  await atMainMenu(page);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await s.press(page, ["C", "Enter"]);
  await page.keyboard.press("F4");
  await s.waitForScreen(page, "SECTION II -- ANALYTICAL");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  await s.press(page, ["A", "Enter", "C", "Enter", "1", "2", "Enter", "E", "Enter"]);
  await page.clock.fastForward("11:00");
  await s.press(page, ["T", "Enter"]);
  await s.waitForScreen(page, /TIME REMAINING: +20 +MINUTES/);
  const before = await s.screenText(page);
  const picture = await s.canvasRgb(page);

  // Forty minutes pass with the page closed; they do not count. The replay
  // shows none of the screens it passes through: one frame, the last.
  await page.close();
  await context.clock.fastForward("40:00");
  await context.addInitScript(() => {
    window.kvPageHooks = { frames: 0, onFrame() { ++this.frames; } };
  });
  page = await context.newPage();
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(shared.server.url);
  await page.waitForFunction(() => /Resumed where you left off/.test(document.getElementById("status").textContent));
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  assert.equal(await s.screenText(page), before);
  assert.equal(await s.waitForCanvas(page, picture), 0, "the screen after the reload differs");
  await page.waitForFunction(() => window.kvBooklet.pageInView() === "74");
  assert.equal(await page.evaluate(() => window.kvPageHooks.frames), 1);

  // The clock goes on from where it stood: two more minutes leave 18.
  await page.clock.fastForward("02:00");
  await s.press(page, ["T", "Enter", "T", "Enter"]);
  await s.waitForScreen(page, /TIME REMAINING: +18 +MINUTES/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a journal of something else is set aside, never replayed", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 1400, height: 800 } });
  await context.addInitScript(() => {
    if (sessionStorage.getItem("planted")) return;
    sessionStorage.setItem("planted", "1");
    localStorage.setItem("kvplay.KV12.journal.0", btoa("not a journal of this course at all"));
  });
  const page = await context.newPage();
  await page.goto(shared.server.url);
  await atMainMenu(page);
  assert.match(await page.textContent("#status"), /kept aside/);
  const kept = await page.evaluate(() => {
    const sessions = JSON.parse(localStorage.getItem("kvplay.KV12.sessions"));
    return { aside: localStorage.getItem(sessions.aside[0].name + ".0"),
             running: localStorage.getItem(sessions.current + ".0") };
  });
  assert.equal(atob(kept.aside), "not a journal of this course at all");
  assert.ok(kept.running && atob(kept.running) !== "not a journal of this course at all", "a new journal is kept");
  // And the new one resumes.
  await s.press(page, ["1", "Enter"]);
  const menu = await s.screenText(page);
  await page.reload();
  await page.waitForFunction(() => /Resumed/.test(document.getElementById("status").textContent));
  assert.equal(await s.screenText(page), menu);
  await context.close();
});

test("a printed screen is offered as text and as a picture", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["2", "Enter"]);
  for (let section = 1; section <= 6; ++section) {
    await page.waitForFunction(() => /Simulated Answer Sheet/.test(window.kvPage.screenText()) &&
                                     window.kvPage.waitingForKey());
    await page.click("#key-f4");
    await s.answerDialog(page, "Hand in");
  }
  await s.waitForScreen(page, /RESULTS OF THE TIMED TEST/);
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  // The results are reached: the answer key is in view from now on.
  assert.equal(await page.evaluate(() => document.body.dataset.answerKey), "shown");
  await s.press(page, ["1", "Enter"]);
  await s.waitForScreen(page, "Number correct");
  const shown = await s.screenText(page);
  await s.press(page, [" ", "Enter"]);
  await page.waitForSelector("#downloads a[download$='.png']");
  const printed = await page.evaluate(async () => {
    const links = [...document.querySelectorAll("#downloads a")];
    const text = await (await fetch(links.find((a) => a.download.endsWith(".txt")).href)).text();
    const png = new Uint8Array(await (await fetch(links.find((a) => a.download.endsWith(".png")).href)).arrayBuffer());
    return { names: links.map((a) => a.download), text, pngStart: [...png.subarray(1, 4)] };
  });
  assert.deepEqual(printed.names, ["kvplay-print-001.txt", "kvplay-print-001.png"]);
  assert.equal(String.fromCharCode(...printed.pngStart), "PNG");
  // The text is the screen that was printed, lines without their trailing blanks.
  assert.equal(printed.text, shown.split("\n").slice(0, 25).map((l) => l.trimEnd()).join("\n") + "\n");
  await context.close();
});

test("Start over asks first, then keeps the test aside and starts afresh", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["2", "Enter", "B", "Enter"]);
  await page.click("#start-over");
  assert.match(await s.dialogText(page), /^Start over\?/);
  await page.keyboard.press("Escape");
  assert.match(await s.screenText(page), /SECTION I -- VERBAL/);
  await page.click("#start-over");
  await s.answerDialog(page, "Start over");
  await atMainMenu(page);
  assert.doesNotMatch(await page.textContent("#status"), /Resumed/);
  const aside = await page.evaluate(() => JSON.parse(localStorage.getItem("kvplay.KV12.sessions")).aside);
  assert.equal(aside.length, 1, "the old test is kept aside");
  await context.close();
});

test("a refused entry beeps: a square wave through Web Audio once a key has been pressed", async () => {
  const { context, page } = await openPage({ init: s.recordTones });
  await atMainMenu(page);
  await s.press(page, ["7", "Enter"]);  // the main menu has no choice 7
  await page.waitForFunction(() => window.tones.length > 0);
  const tones = await page.evaluate(() => window.tones);
  assert.deepEqual(tones[0], { type: "square", hertz: 880 });
  await context.close();
});

test("on a narrow window the booklet starts hidden and its button shows it", async () => {
  const { context, page } = await openPage({ viewport: { width: 700, height: 900 } });
  await atMainMenu(page);
  assert.equal(await page.isVisible("#booklet-pane"), false);
  await page.click("#toggle-booklet");
  assert.equal(await page.isVisible("#booklet-pane"), true);
  await s.press(page, ["2", "Enter"]);
  await page.waitForFunction(() => window.kvBooklet.pageInView() === "68");
  await context.close();
});

test("a journal cut inside its last record resumes, and what follows is kept after its whole records", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["2", "Enter", "B", "Enter", "D", "Enter"]);
  // The tab closed while the last record was being written: a few bytes of it are missing.
  await page.evaluate(() => {
    const last = Object.keys(localStorage).filter((k) => /^kvplay\.KV12\.journal\.\d+$/.test(k)).sort().pop();
    const bytes = atob(localStorage.getItem(last));
    localStorage.setItem(last, btoa(bytes.slice(0, bytes.length - 3)));
  });
  await page.reload();
  await page.waitForFunction(() => /Resumed/.test(document.getElementById("status").textContent));
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  assert.match(await s.screenText(page), /SECTION I -- VERBAL/);
  await s.press(page, ["4", "Enter", "A", "Enter"]);
  const screen = await s.screenText(page);
  const picture = await s.canvasRgb(page);
  await page.reload();
  await page.waitForFunction(() => /Resumed/.test(document.getElementById("status").textContent));
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  assert.equal(await s.screenText(page), screen);
  assert.equal(await s.waitForCanvas(page, picture), 0);
  await context.close();
});
