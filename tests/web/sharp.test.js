// The screen stays sharp and readable at any size: at widths from a small
// phone's to a large monitor's and at device pixel ratios 1 to 3, every text
// cell of the main menu and of the answer sheet, as the canvas shows it, is
// nearer to its own glyph of the PC's font than to any other glyph drawn the
// same way (each device pixel taking its dots' colours in proportion to its
// cover). At two or more pixels a dot the canvas is the screen dot for dot.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const s = require("./support.js");

const shared = s.useBrowser();

const WIDTHS = [320, 480, 640, 820, 1024, 1366, 1920];
const RATIOS = [1, 1.25, 1.5, 2, 3];

// What the page shows now: the dots (640 x 200 RGB), the font, and the canvas's
// pixels (read in full only when they are fewer than two a dot).
async function shown(page) {
  return page.evaluate(() => {
    const m = window.kvPage.module;
    const c = document.getElementById("screen");
    const dots = window.kvPage.screen.dots();
    const font = m.HEAPU8.slice(m._kv_web_font(), m._kv_web_font() + 256 * 8);
    const b64 = (bytes) => { let t = ""; for (let i = 0; i < bytes.length; ++i) t += String.fromCharCode(bytes[i]); return btoa(t); };
    const rgb = (rgba) => { const out = new Uint8Array(rgba.length / 4 * 3); for (let i = 0, j = 0; i < rgba.length; i += 4) { out[j++] = rgba[i]; out[j++] = rgba[i + 1]; out[j++] = rgba[i + 2]; } return out; };
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const result = { width: c.width, height: c.height, dots: b64(rgb(dots)), font: b64(font), pixels: null, centres: null };
    if (c.width < 1280) result.pixels = b64(rgb(d));
    else {
      const centres = new Uint8Array(640 * 200 * 3);
      for (let y = 0, j = 0; y < 200; ++y) {
        const py = Math.floor((y + 0.5) * c.height / 200);
        for (let x = 0; x < 640; ++x) {
          const i = (py * c.width + Math.floor((x + 0.5) * c.width / 640)) * 4;
          centres[j++] = d[i]; centres[j++] = d[i + 1]; centres[j++] = d[i + 2];
        }
      }
      result.centres = b64(centres);
    }
    return result;
  });
}

// One axis: for each pixel, the dots it covers and how much of it each takes.
function covers(dots, pixels) {
  const out = [];
  for (let p = 0; p < pixels; ++p) {
    const start = p * dots / pixels, end = (p + 1) * dots / pixels, parts = [];
    for (let d = Math.floor(start); d < end && d < dots; ++d)
      parts.push([d, (Math.min(end, d + 1) - Math.max(start, d)) / (end - start)]);
    out.push(parts);
  }
  return out;
}

// The cells that hold a glyph of the font in two colours: [{ row, column, code, fg, bg }].
function glyphCells(dots, font) {
  const cells = [];
  for (let row = 0; row < 25; ++row) {
    for (let column = 0; column < 80; ++column) {
      const colours = new Map();
      for (let y = 0; y < 8; ++y)
        for (let x = 0; x < 8; ++x) {
          const i = ((row * 8 + y) * 640 + column * 8 + x) * 3;
          const key = (dots[i] << 16) | (dots[i + 1] << 8) | dots[i + 2];
          colours.set(key, (colours.get(key) || 0) + 1);
        }
      if (colours.size !== 2) continue;
      const [a, b] = [...colours.keys()];
      for (const [fg, bg] of [[a, b], [b, a]]) {
        const bits = [];
        for (let y = 0; y < 8; ++y) {
          let line = 0;
          for (let x = 0; x < 8; ++x) {
            const i = ((row * 8 + y) * 640 + column * 8 + x) * 3;
            if (((dots[i] << 16) | (dots[i + 1] << 8) | dots[i + 2]) === fg) line |= 0x80 >> x;
          }
          bits.push(line);
        }
        const code = [...Array(256).keys()].find((c) => bits.every((line, y) => font[c * 8 + y] === line));
        if (code !== undefined && code !== 32 && code !== 0 && code !== 219) {
          cells.push({ row, column, code, fg, bg });
          break;
        }
      }
    }
  }
  return cells;
}

// Whether every glyph cell reads as its own glyph at this canvas size.
function misread(view) {
  const dots = Buffer.from(view.dots, "base64"), font = Buffer.from(view.font, "base64");
  const cells = glyphCells(dots, font);
  assert.ok(cells.length > 100, "the screen shows text");
  if (view.centres) {
    const centres = Buffer.from(view.centres, "base64");
    return centres.equals(dots) ? [] : ["the canvas at " + view.width + " px is not the screen dot for dot"];
  }
  const pixels = Buffer.from(view.pixels, "base64");
  const xs = covers(640, view.width), ys = covers(200, view.height);
  const candidates = [...new Set(cells.map((c) => c.code))].concat([...Array(95).keys()].map((i) => i + 32));
  const codes = [...new Set(candidates)].filter((c) => c !== 32);
  const wrong = [];
  for (const cell of cells) {
    const x0 = Math.floor(cell.column * 8 * view.width / 640), x1 = Math.ceil((cell.column + 1) * 8 * view.width / 640);
    const y0 = Math.floor(cell.row * 8 * view.height / 200), y1 = Math.ceil((cell.row + 1) * 8 * view.height / 200);
    const colour = (code, dx, dy) => {
      const inCell = dx >= cell.column * 8 && dx < cell.column * 8 + 8 && dy >= cell.row * 8 && dy < cell.row * 8 + 8;
      if (inCell) {
        const on = (font[code * 8 + dy - cell.row * 8] >> (7 - (dx - cell.column * 8))) & 1;
        const c = on ? cell.fg : cell.bg;
        return [(c >> 16) & 255, (c >> 8) & 255, c & 255];
      }
      const i = (dy * 640 + dx) * 3;
      return [dots[i], dots[i + 1], dots[i + 2]];
    };
    const distance = (code) => {
      let sum = 0;
      for (let py = y0; py < y1; ++py)
        for (let px = x0; px < x1; ++px) {
          const expected = [0, 0, 0];
          for (const [dy, wy] of ys[py])
            for (const [dx, wx] of xs[px]) {
              const c = colour(code, dx, dy);
              for (let k = 0; k < 3; ++k) expected[k] += c[k] * wx * wy;
            }
          const i = (py * view.width + px) * 3;
          for (let k = 0; k < 3; ++k) sum += Math.abs(pixels[i + k] - expected[k]);
        }
      return sum;
    };
    const own = distance(cell.code);
    for (const code of codes) {
      if (code === cell.code) continue;
      if (distance(code) < own) {
        wrong.push("row " + cell.row + " column " + cell.column + ": " + String.fromCharCode(cell.code) +
                   " reads as " + String.fromCharCode(code) + " at " + view.width + " x " + view.height);
        break;
      }
    }
  }
  return wrong;
}

for (const ratio of RATIOS) {
  test("the menu and the answer sheet read as the PC's screen at every width, at ratio " + ratio, async () => {
    const context = await shared.browser.newContext({ viewport: { width: 1920, height: 1600 }, deviceScaleFactor: ratio });
    const page = await context.newPage();
    await page.goto(shared.server.url);
    await s.atMainMenu(page);
    if (await page.isVisible("#booklet-pane")) await page.click("#toggle-booklet");
    const wrong = [];
    for (const screen of ["menu", "sheet"]) {
      if (screen === "sheet") {
        await s.press(page, ["2", "Enter", "B", "Enter", "D", "Enter"]);
        await s.waitForScreen(page, "SECTION I -- VERBAL");
      }
      for (const width of WIDTHS) {
        await page.setViewportSize({ width, height: Math.round(width * 3 / 4) + 400 });
        await page.waitForFunction((w) => {
          const c = document.getElementById("screen");
          const wanted = Math.min(2560, Math.round(c.getBoundingClientRect().width * devicePixelRatio));
          return Math.abs(c.width - wanted) <= 1 && c.width > 0 && c.width <= w * devicePixelRatio + 1;
        }, width);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const view = await shown(page);
        wrong.push(...misread(view).map((w) => screen + ": " + w));
      }
    }
    assert.deepEqual(wrong.slice(0, 10), []);
    await context.close();
  });
}
