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
  ".wasm": "application/wasm", ".png": "image/png", ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
};

// Serves `dir` (nothing outside it); `missing` names files (or patterns) to answer 404 for.
function startServer(dir, { missing = [] } = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    const name = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    const file = path.resolve(dir, name);
    if (!file.startsWith(path.resolve(dir) + path.sep) || missing.some((m) => (m instanceof RegExp ? m.test(name) : m === name)) || !fs.existsSync(file) ||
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

// What the canvas shows of each of the 640 x 200 dots, as RGB bytes: the
// pixel at the dot's centre. At two or more pixels a dot that pixel lies
// wholly inside the dot, so at such a size this is the screen dot for dot.
async function canvasRgb(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let y = 0; y < 200; ++y) {
      const py = Math.floor((y + 0.5) * c.height / 200);
      for (let x = 0; x < 640; ++x) {
        const i = (py * c.width + Math.floor((x + 0.5) * c.width / 640)) * 4;
        s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
      }
    }
    return btoa(s);
  });
  return Buffer.from(data, "base64");
}

// The canvas's own pixels: { width, height, rgb }.
async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, data: btoa(s) };
  });
  return { width, height, rgb: Buffer.from(data, "base64") };
}

// Answers the page's open dialog with the button named `label` (a pattern).
async function answerDialog(page, label) {
  await page.waitForSelector("#dialog[open]");
  await page.locator("#dialog button", { hasText: label }).click();
  await page.waitForSelector("#dialog:not([open])", { state: "attached" });
}

async function dialogText(page) {
  await page.waitForSelector("#dialog[open]");
  return page.textContent("#dialog-text");
}

const DESKTOP = { viewport: { width: 1400, height: 800 } };

// One server and one browser for a test file, started before its first test
// and closed after its last; `open` gives a fresh browser profile (empty
// storage) with the page loaded, and the page's uncaught errors.
function useBrowser() {
  const { before, after } = require("node:test");
  const shared = {
    server: null, browser: null,
    async open(profile = DESKTOP, { url, init } = {}) {
      const context = await shared.browser.newContext(profile);
      if (init) await context.addInitScript(init);
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await page.goto(url || shared.server.url);
      return { context, page, errors };
    },
  };
  before(async () => {
    shared.server = await startServer(WEB_DIR);
    shared.browser = await launchBrowser();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) await shared.server.close();
  });
  return shared;
}

async function atMainMenu(page) {
  await waitForScreen(page, "MAIN MENU");
  await page.waitForFunction(() => window.kvPage.waitingForKey());
}

// Run in the page before its scripts: Web Audio replaced by a recorder, so
// that each tone the course sounds is seen as { type, hertz } in window.tones.
const recordTones = () => {
  window.tones = [];
  window.AudioContext = class {
    constructor() { this.state = "running"; this.currentTime = 0; this.destination = {}; }
    resume() { this.state = "running"; return Promise.resolve(); }
    suspend() { this.state = "suspended"; return Promise.resolve(); }
    createGain() { return { gain: {}, connect: (to) => to }; }
    createOscillator() {
      const o = { frequency: {}, connect: (to) => to, start() { window.tones.push({ type: o.type, hertz: o.frequency.value }); },
                  stop() {} };
      return o;
    }
  };
};

module.exports = { ROOT, WEB_DIR, NATIVE_PLAYER, DESKTOP, startServer, launchBrowser, useBrowser, screenText,
                   waitForScreen, atMainMenu, press, canvasRgb, canvasPixels, answerDialog, dialogText, recordTones };

// --- PNG pictures of the native player ---------------------------------------------

const zlib = require("node:zlib");

// An 8-bit RGB (or RGBA), non-interlaced PNG as RGB bytes: what the player's
// screen dumps are.
function readPngRgb(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 3;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error(file + ": not 8-bit RGB");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xFF;
    }
    for (let x = 0; x < width; ++x) line.copy(out, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return { width, height, rgb: out };
}

// Runs the native player headless on `script` (the bytes of its standard
// input) with screen dumps; returns the dump directory's file names, in order.
function nativeScreens(script) {
  const dir = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "kvplay-web-test-"));
  const course = path.join(path.dirname(NATIVE_PLAYER), "KV12", "KV12");
  require("node:child_process").spawnSync(NATIVE_PLAYER, ["--clock=virtual", "--screens=" + dir, course],
                                          { input: Buffer.from(script, "latin1"), stdio: ["pipe", "ignore", "ignore"] });
  const pictures = fs.readdirSync(dir).filter((n) => n.endsWith(".png")).sort().map((n) => path.join(dir, n));
  return { dir, pictures, cleanUp: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

// Waits until the canvas shows exactly `rgb`; the cursor blinks, so a text
// screen matches in its phases without it. Returns the last difference count.
async function waitForCanvas(page, rgb, timeout = 5000) {
  const deadline = Date.now() + timeout;
  let differing = -1;
  for (;;) {
    const shown = await canvasRgb(page);
    differing = 0;
    for (let i = 0; i < shown.length; i += 3)
      if (shown[i] !== rgb[i] || shown[i + 1] !== rgb[i + 1] || shown[i + 2] !== rgb[i + 2]) ++differing;
    if (differing === 0 || Date.now() > deadline) return differing;
    await page.waitForTimeout(40);
  }
}

Object.assign(module.exports, { readPngRgb, nativeScreens, waitForCanvas });
