// The page for every student and device: a phone and a tablet with touch
// (the keypad, taps on the answer sheet, the booklet on the whole screen),
// keys wherever the focus is with no keyboard trap, a screen reader (axe-core,
// and a run driven by the accessibility tree alone), loading that tells the
// truth, and the booklet that follows the question on the screen.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = s.DESKTOP;

const shared = s.useBrowser();
const openPage = (profile, options) => shared.open(profile, options);
const atMainMenu = s.atMainMenu;

async function idle(page) { await page.waitForFunction(() => window.kvPage.waitingForKey()); }

async function tapKey(page, label) {
  await page.locator("#keypad button", { hasText: new RegExp("^" + label + "$") }).tap();
}

// Where on the page a text cell of the screen is, for a tap.
async function cellPoint(page, row, column) {
  const box = await page.locator("#screen").boundingBox();
  return { x: box.x + (column + 0.5) / 80 * box.width, y: box.y + (row + 0.5) / 25 * box.height };
}

async function questions(page) {
  return page.evaluate(() => window.kvSheet.sheetQuestions(window.kvPage.screenText().split("\n")));
}

test("on a phone the screen fills the width, the keypad types, and taps on the sheet mark and move", async () => {
  const { context, page, errors } = await openPage(PHONE);
  await atMainMenu(page);
  const box = await page.locator("#screen").boundingBox();
  assert.ok(box.width >= 380, "the screen takes the phone's width: " + box.width);
  assert.equal(await page.isVisible("#keypad"), true, "a touch screen gets the keypad");
  for (const label of ["A", "B", "C", "D", "E", "0", "9", "ENTER", "Space", "Backspace", "T", "Esc", "F4", "F10"])
    assert.equal(await page.locator("#keypad button", { hasText: new RegExp("^" + label + "$") }).count(), 1, label);
  await tapKey(page, "2");
  await tapKey(page, "ENTER");
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await idle(page);

  // A bubble: question 3, letter C.
  const q3 = (await questions(page)).find((q) => q.number === 3);
  let point = await cellPoint(page, q3.row, q3.letters[2]);
  await page.touchscreen.tap(point.x, point.y);
  await page.waitForFunction(() => window.kvSheet.sheetQuestions(window.kvPage.screenText().split("\n"))
    .find((q) => q.number === 3).marked === "C");
  await idle(page);
  // A question's number goes to it; the keypad then marks it.
  const q10 = (await questions(page)).find((q) => q.number === 10);
  point = await cellPoint(page, q10.row, q10.from);
  await page.touchscreen.tap(point.x, point.y);
  await idle(page);
  await tapKey(page, "E");
  await tapKey(page, "ENTER");
  await page.waitForFunction(() => window.kvSheet.sheetQuestions(window.kvPage.screenText().split("\n"))
    .find((q) => q.number === 10).marked === "E");

  // The keypad's F4 asks first, as the bar's button does.
  await tapKey(page, "F4");
  assert.equal(await s.dialogText(page), "Hand in Section I? You cannot come back to it.");
  await s.answerDialog(page, "Go back");
  assert.match(await s.screenText(page), /SECTION I -- VERBAL/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("on a phone the booklet takes the whole screen at a readable size, at the question in hand, and back", async () => {
  const { context, page } = await openPage(PHONE);
  await atMainMenu(page);
  await page.waitForFunction(() => window.kvBooklet.loaded);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await s.press(page, ["1", "6", "Enter"]);  // the pointer to question 16
  const pageOf16 = await page.evaluate(() => document.getElementById("booklet").contentDocument
    .querySelector('.page[data-section="1"] .q[data-q="16"]').closest(".page").dataset.page);
  assert.notEqual(pageOf16, "68");
  await page.locator("#booklet-full").tap();
  assert.equal(await page.isVisible("#screen-pane"), false);
  await page.waitForFunction((p) => window.kvBooklet.pageInView() === p, pageOf16);
  const size = await page.evaluate(() => {
    const doc = document.getElementById("booklet").contentDocument;
    const q = doc.querySelector('.page[data-page="68"] .q');
    return parseFloat(getComputedStyle(q).fontSize) * parseFloat(doc.documentElement.style.zoom || "1");
  });
  assert.ok(size >= 12, "the booklet's text is " + size + " CSS px");
  const pane = await page.locator("#booklet-pane").boundingBox();
  assert.ok(pane.width >= 380 && pane.height >= 600, JSON.stringify(pane));
  await page.locator("#booklet-full").tap();
  assert.equal(await page.isVisible("#screen-pane"), true);
  await context.close();
});

test("on a tablet the keypad is there and the screen and the booklet share the page", async () => {
  const { context, page } = await openPage(TABLET);
  await atMainMenu(page);
  assert.equal(await page.isVisible("#keypad"), true);
  const box = await page.locator("#screen").boundingBox();
  assert.ok(box.width >= 780, "the screen takes the tablet's width: " + box.width);
  await tapKey(page, "1");
  await tapKey(page, "ENTER");
  await s.waitForScreen(page, "PRACTICE");
  await context.close();
});

test("keys reach the course wherever the focus is; Tab, the zoom and the browser's keys stay the browser's", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await page.waitForFunction(() => window.kvBooklet.loaded);
  // The focus in the booklet's frame.
  await page.frameLocator("#booklet").locator("body").click({ position: { x: 30, y: 30 } });
  assert.equal(await page.evaluate(() => document.activeElement.id), "booklet");
  await page.keyboard.press("2");
  await page.keyboard.press("Enter");
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await idle(page);
  // The browser's keys: never taken from it.
  await page.evaluate(() => {
    window.kept = [];
    window.addEventListener("keydown", (e) => window.kept.push(e.key + ":" + e.defaultPrevented));
  });
  await page.locator("#screen").focus();
  for (const key of ["Control+f", "Control+l", "Control+Equal", "Control+Minus", "Control+0", "F11"])
    await page.keyboard.press(key);
  const kept = await page.evaluate(() => window.kept);
  assert.ok(kept.every((k) => k.endsWith(":false")), kept.join(" "));
  // No keyboard trap: Tab leaves the screen, Shift+Tab comes back, and the course has its keys again.
  await page.keyboard.press("Tab");
  const next = await page.evaluate(() => document.activeElement.id);
  assert.notEqual(next, "screen");
  await page.keyboard.press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  await page.keyboard.press("C");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.kvSheet.sheetQuestions(window.kvPage.screenText().split("\n"))
    .find((q) => q.number === 1).marked === "C");
  // A button keeps its own Enter.
  await page.locator("#print").focus();
  await page.keyboard.press("Enter");
  await page.waitForSelector("#downloads:not([hidden])");
  await context.close();
});

async function axe(page) {
  await page.addScriptTag({ path: path.join(__dirname, "node_modules/axe-core/axe.min.js") });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  return result.violations.filter((v) => v.impact === "critical" || v.impact === "serious")
    .map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "));
}

test("axe-core finds no critical or serious violation: the menu, the sheet, a dialog, a phone", async () => {
  for (const profile of [DESKTOP, PHONE]) {
    const { context, page } = await openPage(profile);
    await atMainMenu(page);
    assert.deepEqual(await axe(page), []);
    await s.press(page, ["2", "Enter"]);
    await s.waitForScreen(page, "SECTION I -- VERBAL");
    assert.deepEqual(await axe(page), []);
    await page.click("#key-f10");
    await s.dialogText(page);
    assert.deepEqual(await axe(page), []);
    await context.close();
  }
});

test("a test taken with the accessibility tree alone: named controls, the screen's text in a live region", async () => {
  const { context, page } = await openPage();
  const live = page.getByRole("log", { name: "What the screen says" });
  await live.filter({ hasText: "MAIN MENU" }).waitFor();
  await page.getByRole("img", { name: /course's screen/ }).focus();
  await page.keyboard.type("2");
  await page.keyboard.press("Enter");
  await live.filter({ hasText: "Answer sheet, Section I." }).waitFor();
  await page.keyboard.type("B");
  await page.keyboard.press("Enter");
  await live.filter({ hasText: "Question 1: B marked" }).waitFor();
  assert.match(await live.textContent(), /Question 2: no answer; the pointer is here/);
  assert.match(await live.textContent(), /Question 2: no answer/);
  await page.getByRole("button", { name: "F4 hand in section" }).click();
  const dialog = page.getByRole("alertdialog", { name: "Hand in Section I? You cannot come back to it." });
  await dialog.getByRole("button", { name: "Hand in Section I" }).click();
  await live.filter({ hasText: "Answer sheet, Section II." }).waitFor();
  // The text view: the whole screen, to select and copy.
  await page.getByRole("button", { name: "Text view" }).click();
  const view = page.getByRole("region", { name: "The screen as text" });
  assert.match(await view.textContent(), /SECTION II -- ANALYTICAL/);
  const selected = await page.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById("screen-text"));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return getSelection().toString();
  });
  assert.match(selected, /Simulated Answer Sheet/);
  await context.close();
});

test("while the files load a progress bar moves; a network that fails is said in plain words", async () => {
  const slow = await shared.browser.newContext(DESKTOP);
  await slow.route(/\.wasm$/, async (route) => { await new Promise((r) => setTimeout(r, 1500)); await route.continue(); });
  const page = await slow.newPage();
  await page.goto(shared.server.url);
  await page.waitForSelector("#progress:not([hidden])");
  assert.match(await page.textContent("#progress-label"), /Loading the course: \d+ %/);
  await atMainMenu(page);
  assert.equal(await page.isVisible("#progress"), false);
  assert.match(await page.textContent("#status"), /A new test/);
  await slow.close();

  const broken = await shared.browser.newContext(DESKTOP);
  await broken.route(/\.wasm$/, (route) => route.abort("internetdisconnected"));
  const failing = await broken.newPage();
  await failing.goto(shared.server.url);
  const text = await s.dialogText(failing);
  assert.match(text, /kvplay\.wasm could not be loaded \(no answer from the server\)/);
  assert.match(text, /Check the connection/);
  await broken.close();
});

test("in practice the booklet turns to the question on the screen", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await page.waitForFunction(() => window.kvBooklet.loaded);
  await s.press(page, ["1", "Enter", "6", "Enter"]);
  await s.waitForScreen(page, /SECTION VI -- QUANTITATIVE/);
  // The first question of Section VI on a page after its first.
  const target = await page.evaluate(() => {
    const doc = document.getElementById("booklet").contentDocument;
    for (const q of doc.querySelectorAll('.page[data-section="6"] .q')) {
      const p = q.closest(".page").dataset.page;
      if (p !== "98") return { question: Number(q.dataset.q), page: p };
    }
    return null;
  });
  assert.ok(target);
  // Each question answered until the right letter is found (a wrong one is tried again).
  const item = () => page.evaluate(() => Number(window.kvPage.module.UTF8ToString(
    window.kvPage.module._kv_web_course_state()).split("\t")[2]));
  for (let guard = 0; (await item()) < target.question && guard < 200; ++guard) {
    const before = await item();
    for (const letter of "ABCDE") {
      await s.press(page, [letter, "Enter", "Enter"]);
      if ((await item()) !== before) break;
    }
  }
  assert.equal(await item(), target.question);
  await page.waitForFunction((p) => window.kvBooklet.pageInView() === p, target.page);
  assert.equal(await page.evaluate(() => document.body.dataset.answerKey), "hidden");
  // Asked for and confirmed, the key is shown.
  await page.click("#show-key");
  assert.match(await s.dialogText(page), /^Show the answer key\?/);
  await s.answerDialog(page, "Show the answer key");
  assert.equal(await page.evaluate(() => document.body.dataset.answerKey), "shown");
  assert.equal(await page.isVisible("#show-key"), false);
  await context.close();
});

test("the bar's live clock moves by itself during a timed section, and says when the time is up", async () => {
  const context = await shared.browser.newContext(s.DESKTOP);
  await context.clock.install({ time: new Date("2026-01-05T09:00:00") });
  const page = await context.newPage();
  await page.goto(shared.server.url);
  await atMainMenu(page);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await idle(page);
  const clock = () => page.textContent("#clock");
  await page.clock.fastForward("00:02");
  await page.waitForFunction(() => /left$/.test(document.getElementById("clock").textContent));
  const first = await clock();
  assert.match(first, /^Section I · (30:00|29:5\d) left$/);
  // No key pressed: the bar follows the clock by itself; the course's screen stays as it was.
  const screen = await s.screenText(page);
  await page.clock.fastForward("01:00");
  await page.waitForFunction((was) => document.getElementById("clock").textContent !== was, first);
  assert.match(await clock(), /^Section I · 28:5\d left$/);
  assert.equal(await s.screenText(page), screen);
  // Past the 30 minutes the course lets the student go on until its own count reaches 0.
  await page.clock.fastForward("29:00");
  await page.waitForFunction(() => / 0:00 left$/.test(document.getElementById("clock").textContent));
  await page.clock.fastForward("01:00");
  await page.waitForFunction(() => /Time is up/.test(document.getElementById("clock").textContent));
  assert.equal(await clock(), "Time is up: your next entry closes this section");
  assert.equal(await page.isVisible("#clock"), true);
  await context.close();
});

test("in review the booklet turns to the section and question reviewed, and the key is in view", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await page.waitForFunction(() => window.kvBooklet.loaded);
  // Before the test the answer key cannot be scrolled to.
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("booklet").contentDocument
    .querySelector('.page[data-page="key"]')).display), "none");
  await s.press(page, ["2", "Enter"]);
  for (let section = 1; section <= 6; ++section) {
    await page.waitForFunction(() => /Simulated Answer Sheet/.test(window.kvPage.screenText()) &&
                                     window.kvPage.waitingForKey());
    await page.keyboard.press("F4");
  }
  await s.waitForScreen(page, /RESULTS OF THE TIMED TEST/);
  await idle(page);
  assert.equal(await page.evaluate(() => document.body.dataset.answerKey), "shown");
  await s.press(page, ["3", "Enter", "3", "Enter"]);
  await s.waitForScreen(page, /Question 1/);
  await page.waitForFunction(() => window.kvBooklet.pageInView() === "80");
  await context.close();
});
