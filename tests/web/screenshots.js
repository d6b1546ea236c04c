// Makes the page's pictures in docs/screenshots/: a desktop window, a phone
// and a tablet, each on the timed answer sheet with a few answers marked.
//   node tests/web/screenshots.js   (after the web build; KV_WEB_DIR as for the tests)
"use strict";

const path = require("node:path");
const s = require("./support.js");

const SHOTS = [
  { name: "web-page.png", profile: { viewport: { width: 1400, height: 800 } } },
  { name: "web-phone.png", profile: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: "web-tablet.png", profile: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true } },
];

(async () => {
  const server = await s.startServer(s.WEB_DIR);
  const browser = await s.launchBrowser();
  try {
    for (const shot of SHOTS) {
      const context = await browser.newContext(shot.profile);
      const page = await context.newPage();
      await page.goto(server.url);
      await s.waitForScreen(page, "MAIN MENU");
      await page.waitForFunction(() => window.kvPage.waitingForKey() && window.kvBooklet.loaded);
      await s.press(page, ["2", "Enter", "B", "Enter", "D", "Enter", "E", "Enter"]);
      await s.waitForScreen(page, "SECTION I -- VERBAL");
      await page.waitForTimeout(400);
      await page.screenshot({ path: path.join(s.ROOT, "docs/screenshots", shot.name) });
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
