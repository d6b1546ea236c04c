// Never losing a test on the page: F10 and F4 ask first from the page's
// buttons; a test ended by F10 is offered back; a full storage keeps what it
// stored and offers the record as a file; a stored journal that cannot be read
// is set aside, never dropped; a new deployment and a lost network leave the
// test in progress as it was.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const shared = s.useBrowser();
async function openPage({ url, init, context } = {}) {
  if (!context) return shared.open(s.DESKTOP, { url, init });
  const page = await context.newPage();
  await page.goto(url || shared.server.url);
  return { context, page };
}
const atMainMenu = s.atMainMenu;

async function resumed(page) {
  await page.waitForFunction(() => /Resumed/.test(document.getElementById("status").textContent));
  await page.waitForFunction(() => window.kvPage.waitingForKey());
}

const JOURNAL_MAGIC = "KVJOURNL";

test("the F10 button asks first; a test ended by F10 is offered back and goes on where it stopped", async () => {
  const { context, page, errors } = await openPage();
  await atMainMenu(page);
  await s.press(page, ["2", "Enter", "B", "Enter"]);
  await page.keyboard.press("F4");
  await s.waitForScreen(page, /SECTION II -- ANALYTICAL/);
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  await s.press(page, ["C", "Enter", "A", "Enter"]);
  const before = await s.screenText(page);

  await page.click("#key-f10");
  assert.equal(await s.dialogText(page), "End the program? Your test is kept and you can go on later.");
  await page.keyboard.press("Escape");
  assert.equal(await page.isVisible("#dialog"), false);
  assert.equal(await s.screenText(page), before, "Esc keeps the test going");
  await page.click("#key-f4");
  assert.equal(await s.dialogText(page), "Hand in Section II? You cannot come back to it.");
  await page.keyboard.press("n");
  assert.equal(await s.screenText(page), before, "N keeps the section");

  await page.click("#key-f10");
  await s.dialogText(page);
  await page.keyboard.press("Enter");
  assert.match(await s.dialogText(page), /Your test is kept/);

  // Its button goes on at once; a reload (or a later visit) asks first.
  await s.answerDialog(page, "Go on with the test");
  await resumed(page);
  assert.equal(await s.screenText(page), before);
  assert.equal(await page.isVisible("#dialog"), false);
  await page.keyboard.press("F10");
  assert.match(await s.dialogText(page), /Your test is kept/);
  await page.reload();
  const offer = await s.dialogText(page);
  assert.match(offer, /You have a test you stopped on .*: Section II/);
  assert.match(offer, /2 answers marked/);
  assert.match(offer, /ENTER goes on with it; N starts a new test \(the old one is kept aside\)/);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  assert.equal(await s.screenText(page), before, "the same screen and answers as before F10");

  // Ended again, and this time a new test.
  await page.keyboard.press("F10");
  assert.match(await s.dialogText(page), /Your test is kept/);
  await page.reload();
  await s.dialogText(page);
  await page.keyboard.press("n");
  await atMainMenu(page);
  const aside = await page.evaluate(() => JSON.parse(localStorage.getItem("kvplay.KV12.sessions")).aside);
  assert.equal(aside.length, 1, "the old test is kept aside");
  assert.deepEqual(errors, []);
  await context.close();
});

// localStorage that takes only `limit` characters in all once window.kvFull is set.
const fillingStorage = () => {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (localStorage.getItem("test.full") === "1" && key !== "test.full" && /journal/.test(key))
      throw new DOMException("full", "QuotaExceededError");
    return setItem.call(this, key, value);
  };
};

test("a storage that fills keeps what it stored, says so in a dialog and offers the record as a file", async () => {
  const { context, page } = await openPage({ init: fillingStorage });
  await atMainMenu(page);
  await s.press(page, ["2", "Enter", "B", "Enter", "D", "Enter"]);
  const kept = await s.screenText(page);
  const stored = () => page.evaluate(() => Object.keys(localStorage).filter((k) => /journal/.test(k)).sort()
    .map((k) => k + "=" + localStorage.getItem(k)).join("\n"));
  const storedBefore = await stored();
  await page.evaluate(() => localStorage.setItem("test.full", "1"));
  await page.keyboard.press("3");
  const text = await s.dialogText(page);
  assert.match(text, /storage for this page is full/);
  assert.match(text, /Your test is kept up to \d\d:\d\d/);
  await page.keyboard.press("Escape");  // Go on without it
  await s.press(page, ["Enter", "E", "Enter"]);
  assert.equal(await stored(), storedBefore, "nothing stored was removed or changed");
  assert.match(await page.textContent("#status"), /storage is full: your progress is kept up to/);
  const download = page.waitForEvent("download");
  await page.click("#save-record");
  const file = await (await download).path();
  const record = fs.readFileSync(file);
  assert.equal(record.subarray(0, 8).toString("latin1"), JOURNAL_MAGIC);

  // The downloaded record holds every key, those after the storage filled
  // too: the native player takes it back, question 3 marked E.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kvplay-web-record-"));
  try {
    fs.copyFileSync(file, path.join(dir, "record.journal"));
    const run = require("node:child_process").spawnSync(
      s.NATIVE_PLAYER, ["--clock=virtual", "--resume", "--journal=" + path.join(dir, "record.journal"), "--screens=" + dir,
                        path.join(path.dirname(s.NATIVE_PLAYER), "KV12", "KV12")],
      { input: "", env: { ...process.env, XDG_DATA_HOME: dir }, encoding: "latin1" });
    const texts = fs.readdirSync(dir).filter((n) => n.endsWith(".txt")).sort();
    assert.ok(texts.length > 0, "the native player shows the resumed test: " + run.stderr);
    const native = fs.readFileSync(path.join(dir, texts[texts.length - 1]), "utf8");
    const marks = await page.evaluate((t) => window.kvSheet.sheetQuestions(t.split("\n"))
      .filter((q) => q.marked).map((q) => q.number + q.marked).join(" "), native);
    assert.equal(marks, "1B 2D 3E");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }

  // A reload goes back to where the storage stopped.
  await page.evaluate(() => localStorage.removeItem("test.full"));
  await page.reload();
  await resumed(page);
  assert.equal(await s.screenText(page), kept);
  await context.close();
});

test("a stored journal that cannot be read is set aside with a message, never dropped", async () => {
  const plant = () => {
    if (sessionStorage.getItem("planted")) return;
    sessionStorage.setItem("planted", "1");
    localStorage.setItem("kvplay.KV12.journal.0", "%%% not base64 %%%");
  };
  const { context, page } = await openPage({ init: plant });
  await atMainMenu(page);
  assert.match(await page.textContent("#status"), /could not be read back .*kept aside/);
  const kept = await page.evaluate(() => {
    const sessions = JSON.parse(localStorage.getItem("kvplay.KV12.sessions"));
    return { aside: sessions.aside.map((a) => localStorage.getItem(a.name + ".0")), current: sessions.current };
  });
  assert.deepEqual(kept.aside, ["%%% not base64 %%%"]);
  assert.notEqual(kept.current, "kvplay.KV12.journal");
  await context.close();
});

test("a course.json that is not JSON is named as such, not as the error's own name", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kvplay-web-bad-"));
  try {
    fs.cpSync(s.WEB_DIR, dir, { recursive: true });
    fs.writeFileSync(path.join(dir, "course.json"), "{ not json");
    const bad = await s.startServer(dir);
    const { context, page } = await openPage({ url: bad.url });
    const text = await s.dialogText(page);
    assert.match(text, /course\.json could not be loaded \(it is not valid JSON/);
    assert.doesNotMatch(text, /SyntaxError could not/);
    await context.close();
    await bad.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A copy of the web folder to deploy into.
function deployment() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kvplay-web-deploy-"));
  fs.cpSync(s.WEB_DIR, dir, { recursive: true });
  return { dir, cleanUp: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

// Deploys a new version into `dir`: one course file changed (a frame's text), its old name gone.
function deployNewVersion(dir) {
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, "course.json"), "utf8"));
  const frm = manifest.files.find((f) => f.name === "KV12.FRM");
  const bytes = fs.readFileSync(path.join(dir, frm.url));
  const changed = Buffer.concat([bytes, Buffer.from("\r\n")]);
  fs.rmSync(path.join(dir, frm.url));
  frm.url = "KV12.00000000000000ff.FRM";
  frm.size = changed.length;
  fs.writeFileSync(path.join(dir, frm.url), changed);
  manifest.version = "00000000000000ff";
  fs.writeFileSync(path.join(dir, "course.json"), JSON.stringify(manifest));
}

test("a new deployment in mid-test does not restart it: the test goes on with the files it began with", async () => {
  const site = deployment();
  const host = await s.startServer(site.dir);
  try {
    const { context, page } = await openPage({ url: host.url });
    await atMainMenu(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await s.press(page, ["2", "Enter", "B", "Enter", "D", "Enter"]);
    const before = await s.screenText(page);
    deployNewVersion(site.dir);
    await page.reload();
    await resumed(page);
    assert.equal(await s.screenText(page), before);
    await context.close();
  } finally {
    await host.close();
    site.cleanUp();
  }
});

test("without a service worker, a deployment that removed the test's files is said plainly, the test kept aside", async () => {
  const site = deployment();
  const host = await s.startServer(site.dir);
  try {
    const context = await shared.browser.newContext({ ...s.DESKTOP, serviceWorkers: "block" });
    const { page } = await openPage({ url: host.url, context });
    await atMainMenu(page);
    await s.press(page, ["2", "Enter", "B", "Enter"]);
    deployNewVersion(site.dir);
    await page.reload();
    await atMainMenu(page);
    assert.match(await page.textContent("#status"),
                 /^This page was updated since your test began, and the files your test was started with are no longer on the server: it is kept aside/);
    const aside = await page.evaluate(() => JSON.parse(localStorage.getItem("kvplay.KV12.sessions")).aside);
    assert.equal(aside.length, 1);
    await context.close();
  } finally {
    await host.close();
    site.cleanUp();
  }
});

test("after a first visit the page opens and plays with no network", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await s.press(page, ["2", "Enter", "B", "Enter"]);
  const before = await s.screenText(page);
  await context.setOffline(true);
  await page.reload();
  await resumed(page);
  assert.equal(await s.screenText(page), before);
  await s.press(page, ["C", "Enter"]);
  await page.waitForFunction(() => window.kvBooklet.loaded);
  await context.close();
});

test("the page can be installed: a web manifest with a name, a start and an icon", async () => {
  const { context, page } = await openPage();
  await atMainMenu(page);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector("link[rel=manifest]");
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, "KV12 practice test");
  assert.equal(manifest.display, "standalone");
  assert.ok(manifest.icons.length > 0 && manifest.start_url);
  await context.close();
});

test("a reload after minutes of reading without a key gives back at most a few seconds", async () => {
  const context = await shared.browser.newContext(s.DESKTOP);
  await context.clock.install({ time: new Date("2026-01-05T09:00:00") });
  const page = await context.newPage();
  await page.goto(shared.server.url);
  await atMainMenu(page);
  await s.press(page, ["2", "Enter"]);
  await s.waitForScreen(page, "SECTION I -- VERBAL");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
  const size = () => page.evaluate(() => window.kvPage.store.stored);
  const before = await size();
  // Five minutes and 15 seconds of reading the booklet, not a key pressed:
  // the journal keeps the clock while the course waits.
  for (let i = 0; i < 30; ++i) await page.clock.fastForward("00:10");
  await page.clock.fastForward("00:15");
  assert.ok((await size()) > before, "the time passing is stored while no key is pressed");
  await page.reload();
  await resumed(page);
  // 24:45 left by the clock; what the reload gives back is at most the 10
  // seconds between two of the journal's clock records.
  await page.waitForFunction(() => /left/.test(document.getElementById("clock").textContent));
  const left = /Section I · (\d+):(\d\d) left/.exec(await page.textContent("#clock"));
  assert.ok(left, "the bar shows the time left");
  const seconds = Number(left[1]) * 60 + Number(left[2]);
  assert.ok(seconds >= 24 * 60 + 44 && seconds <= 24 * 60 + 56, "time left " + left[0]);
  // The course's own count agrees: 25 whole minutes (26 had more than 15 s been given back).
  await s.press(page, ["T", "Enter"]);
  await s.waitForScreen(page, /TIME REMAINING: +25 +MINUTES/);
  await context.close();
});
