// Esc then a digit is a function key on the page as in the other hosts (Esc 1
// to Esc 9 are F1 to F9, Esc 0 is F10), typed: it acts at once, with none of
// the questions the page's own F4 and F10 buttons ask. An Esc that no digit
// follows reaches the course by itself once its second is over.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const shared = s.useBrowser();

test("Esc then 4 hands in the section and Esc then 0 ends the program, both at once; the test is kept", async () => {
  const { context, page, errors } = await shared.open();
  await s.atMainMenu(page);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  await s.press(page, ["B", "Enter"]);
  await page.keyboard.press("Escape");
  await page.keyboard.press("4");
  await s.waitForScreen(page, /SECTION II -- ANALYTICAL/);
  assert.equal(await page.isVisible("#dialog"), false, "no question asked: typed, the key acts at once");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  await s.press(page, ["C", "Enter"]);
  const before = await s.screenText(page);

  await page.keyboard.press("Escape");
  await page.keyboard.press("0");
  // Straight to the end of the program, as F10 typed: the test is kept.
  assert.match(await s.dialogText(page), /The program has ended\. Your test is kept/);
  await page.reload();
  assert.match(await s.dialogText(page), /You have a test you stopped on .*: Section II/);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  assert.equal(await s.screenText(page), before, "the same screen and answers as before Esc 0");
  assert.deepEqual(errors, []);
  await context.close();
});

test("an Esc that no digit follows reaches the course as Esc after its second, and Esc Esc is one Esc", async () => {
  const { context, page } = await shared.open(s.DESKTOP, { init: s.recordTones });
  await s.atMainMenu(page);
  // The main menu takes digits only: an Esc that reaches it is refused with the beep.
  await page.keyboard.press("Escape");
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.tones.length), 0, "held while a digit may follow");
  await page.waitForFunction(() => window.tones.length === 1, null, { timeout: 3000 });
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  // Esc Esc: one Esc at once, so the 0 after it is the menu's own choice.
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.tones.length === 2, null, { timeout: 3000 });
  await page.keyboard.press("0");
  await page.keyboard.press("Enter");
  const ended = await s.dialogText(page);
  assert.match(ended, /The program has ended\./);
  assert.doesNotMatch(ended, /Your test is kept/, "the menu's 0 ends the run, not F10");
  await context.close();
});
