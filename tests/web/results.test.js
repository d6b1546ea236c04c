// Results that last in the page: once the timed test's results menu is
// reached, "Results" shows the score report (the same page as kvplay
// --report), made by the report program from the journal this browser keeps;
// "Past tests" lists every test kept here, each openable as its report and
// downloadable as its record. The playing program never loads the report's.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const shared = s.useBrowser();

async function idle(page) { await page.waitForFunction(() => window.kvPage.waitingForKey()); }

// Each section's raw score as its score list on the course's screen says it:
// { "Section I - Verbal": [right, wrong, omitted], ... }.
async function courseScores(page) {
  const scores = {};
  for (;;) {
    await idle(page);
    const lines = await s.screenText(page);
    const heading = /^\s*(Section [IV]+ - \w+)\s*$/m.exec(lines);
    const counts = /Number correct: (\d+)\.\s+Number incorrect: (\d+)\.\s+Number omitted: (\d+)\./.exec(lines);
    if (!heading || !counts) return scores;
    scores[heading[1]] = counts.slice(1).map(Number);
    await s.press(page, ["Enter"]);
  }
}

// The same from the report in the page's frame.
async function reportScores(page) {
  const frame = page.frameLocator("#report-frame");
  await frame.locator("h3", { hasText: "Scores" }).first().waitFor({ timeout: 30000 });
  return page.evaluate(() => {
    const doc = document.getElementById("report-frame").contentDocument;
    const scores = {};
    for (const row of doc.querySelectorAll("table tr")) {
      const cells = [...row.querySelectorAll("td")].map((c) => c.textContent.trim());
      if (cells.length >= 4 && /^Section [IV]+ - \w+$/.test(cells[0]))
        scores[cells[0]] = cells.slice(1, 4).map(Number);
    }
    return scores;
  });
}

test("after the timed test Results shows the report with the course's raw scores; Past tests keeps it", async () => {
  const { context, page, errors } = await shared.open();
  const requested = [];
  page.on("request", (r) => requested.push(r.url()));
  await s.atMainMenu(page);
  assert.equal(await page.isVisible("#results"), false, "no results before a test");
  await s.press(page, ["2", "Enter"]);
  for (let section = 1; section <= 6; ++section) {
    await page.waitForFunction(() => /Simulated Answer Sheet/.test(window.kvPage.screenText()) &&
                                     window.kvPage.waitingForKey());
    // Section I: questions 1 and 2 right (B, D), 3 wrong; Section III: 1 marked.
    if (section === 1) await s.press(page, ["B", "Enter", "D", "Enter", "A", "Enter"]);
    if (section === 3) await s.press(page, ["C", "Enter"]);
    await page.keyboard.press("F4");
  }
  await s.waitForScreen(page, /RESULTS OF THE TIMED TEST/);
  await idle(page);
  assert.ok(!requested.some((u) => /kvreport/.test(u)), "the report program is not loaded to play");
  await page.waitForSelector("#results:not([hidden])");

  await page.click("#results");
  const shown = await reportScores(page);
  assert.ok(requested.some((u) => /kvreport\.[0-9a-f]+\.wasm$/.test(u)), "loaded when asked for");
  assert.equal(await page.isVisible("#results-print"), true, "the report can be printed");
  await page.click("#results-close");

  // The course's own score lists, section by section.
  await s.press(page, ["1", "Enter"]);
  const screens = await courseScores(page);
  assert.equal(Object.keys(screens).length, 6);
  assert.deepEqual(screens["Section I - Verbal"], [2, 1, 35]);
  assert.deepEqual(shown, screens);

  // Past tests lists the test in hand, with its report and its record.
  await page.click("#past-tests");
  const item = page.locator("#past-list li", { hasText: "The test in hand" });
  await item.waitFor();
  const download = page.waitForEvent("download");
  await item.locator("button", { hasText: "Download my test record" }).click();
  assert.match((await download).suggestedFilename(), /^KV12-.*\.journal$/);
  await page.click("#results-close");

  // Past the scaled scores, back to the results menu.
  for (let i = 0; i < 5 && !/RESULTS OF THE TIMED TEST/.test(await s.screenText(page)); ++i)
    await s.press(page, ["Enter"]);
  // Finished (the main menu's 0), it stays in Past tests after a reload, and its report is the same.
  await s.press(page, ["0", "Enter"]);
  await s.waitForScreen(page, "MAIN MENU");
  await idle(page);
  await page.keyboard.press("0");
  await page.keyboard.press("Enter");
  await s.answerDialog(page, "Start again");
  await s.atMainMenu(page);
  assert.equal(await page.isVisible("#results"), true, "a finished test's results stay");
  await page.click("#past-tests");
  const finished = page.locator("#past-list li", { hasText: /^Finished/ });
  assert.equal(await finished.count(), 1);
  await finished.locator("button", { hasText: "Report" }).click();
  assert.deepEqual(await reportScores(page), screens);
  // While the report is open, typed keys stay out of the course.
  const before = await s.screenText(page);
  await page.keyboard.press("2");
  await page.click("#results-close");
  assert.equal(await s.screenText(page), before);
  assert.deepEqual(errors, []);
  await context.close();
});
