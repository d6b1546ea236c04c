// What the browser tests share: a small static web server on 127.0.0.1 for
// the web build's folder, the system's chromium driven by playwright-core,
// and helpers that read the page's screen and type on it.
"use strict";

const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { chromium } = require("playwright-core");

const ROOT = path.resolve(__dirname, "../..");
const WEB_DIR = process.env.KV_WEB_DIR || path.join(ROOT, "build-web/web");
const NATIVE_PLAYER = process.env.KV_NATIVE_PLAYER || path.join(ROOT, "build-web/native/kvplay");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".json": "application/json",
  ".wasm": "application/wasm", ".png": "image/png",
};

// Serves `dir` (nothing outside it); `missing` names files to answer 404 for.
function startServer(dir, { missing = [] } = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    const name = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    const file = path.resolve(dir, name);
    if (!file.startsWith(path.resolve(dir) + path.sep) || missing.includes(name) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error("chromium is not on PATH (Debian: apt-get install chromium)");
}

async function launchBrowser() {
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root has no user namespace sandbox
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// The course's screen as the renderer's text (25 lines).
async function screenText(page) {
  return page.evaluate(() => window.kvPage.screenText());
}

async function waitForScreen(page, pattern, timeout = 15000) {
  const source = pattern instanceof RegExp ? pattern.source : pattern.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  await page.waitForFunction((s) => new RegExp(s).test(window.kvPage.screenText()), source, { timeout });
}

// Types `keys`: a list of DOM key names ("2", "Enter", "F4"), one keydown each;
// waits after each until the course has taken it and waits again.
async function press(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForFunction(() => window.kvPage.waitingForKey(), null, { timeout: 15000 });
  }
}

// The canvas's pixels as RGB bytes (640 x 200 x 3).
async function canvasRgb(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return btoa(s);
  });
  return Buffer.from(data, "base64");
}

module.exports = { ROOT, WEB_DIR, NATIVE_PLAYER, startServer, launchBrowser, screenText, waitForScreen, press, canvasRgb };
