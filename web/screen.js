// The PC's screen on the canvas. The canvas holds exactly as many pixels as
// it covers on the device (its CSS size times devicePixelRatio), and the
// program draws the screen at that size, each pixel taking the colours of the
// dots it covers in their proportion: sharp and even at any size and zoom.
// Only the rows that changed are copied; the cursor is drawn over the canvas
// by the page and blinks by itself.
export const WIDTH = 640, HEIGHT = 200;
// Past four device pixels a dot no dot can be lost: a larger canvas would only
// cost memory (a 4K screen's is 44 MB), so the browser scales the rest.
const MAX_PIXELS = 2560;

export class ScreenView {
  constructor(canvas, box, pane, cursor, hooks) {
    this.canvas = canvas;
    this.box = box;
    this.pane = pane;
    this.cursor = cursor;
    this.hooks = hooks;
    this.context = canvas.getContext("2d", { alpha: false });
    this.image = null;
    this.module = null;
    this.started = performance.now();
    this.paintPending = false;
    this.blinkTimer = 0;
    this.stopped = false;
    this.cursorKey = "";
    this.cursorNumbers = 0;
    this.onChange = () => {};
    new ResizeObserver(() => this.fit()).observe(pane);
    this.watchRatio();
    this.fit();
  }

  attach(module) {
    this.module = module;
    this.resize();
  }

  // A zoom or a move to another monitor changes devicePixelRatio without a resize.
  watchRatio() {
    const query = matchMedia("(resolution: " + devicePixelRatio + "dppx)");
    query.addEventListener("change", () => { this.watchRatio(); this.fit(); }, { once: true });
  }

  // The largest 4:3 box that fits the pane, in whole device pixels.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = this.pane.clientWidth, h = this.pane.clientHeight;
    const cssWidth = Math.max(1, Math.floor(Math.min(w, h * 4 / 3)));
    const wanted = Math.max(1, Math.round(cssWidth * ratio));
    const pixels = Math.min(wanted, MAX_PIXELS);
    const pixelHeight = Math.max(1, Math.round(pixels * 3 / 4));
    this.box.style.width = wanted / ratio + "px";
    this.box.style.height = Math.round(wanted * 3 / 4) / ratio + "px";
    this.canvas.classList.toggle("scaled", wanted > pixels);
    if (pixels === this.canvas.width && pixelHeight === this.canvas.height && this.image) return;
    this.canvas.width = pixels;
    this.canvas.height = pixelHeight;
    this.resize();
  }

  resize() {
    if (!this.module) return;
    const started = performance.now();
    this.image = this.context.createImageData(this.canvas.width, this.canvas.height);
    this.module._kv_web_resize(this.canvas.width, this.canvas.height);
    if (this.painted) this.paint(true);
    if (this.hooks.onResize) this.hooks.onResize(performance.now() - started);
  }

  frameReady() {
    if (this.paintPending) return;
    this.paintPending = true;
    requestAnimationFrame(() => this.paint());
  }

  paint(force) {
    this.paintPending = false;
    const m = this.module;
    if (!m || !this.image) return;
    const now = performance.now() - this.started;
    const pointer = m._kv_web_frame(now, force ? 1 : 0);
    if (pointer) {
      const width = this.canvas.width;
      const top = m._kv_web_dirty_top(), rows = m._kv_web_dirty_rows();
      const from = pointer + top * width * 4;
      this.image.data.set(m.HEAPU8.subarray(from, from + rows * width * 4), top * width * 4);
      this.context.putImageData(this.image, 0, 0, 0, top, width, rows);
      this.painted = true;
      this.onChange();
      if (this.hooks.onFrame) this.hooks.onFrame(performance.now());
    }
    this.placeCursor();
    // Blinking text: wake for the next phase, and only then.
    clearTimeout(this.blinkTimer);
    const next = m._kv_web_next_blink(now);
    if (next >= 0 && !this.stopped) this.blinkTimer = setTimeout(() => this.frameReady(), next);
  }

  stop() {
    this.stopped = true;
    clearTimeout(this.blinkTimer);
    this.cursor.hidden = true;
    this.paint(true);
  }

  // The cursor over the canvas, in the canvas's own units (dots of 640 x 200)
  // as percentages, so that it scales with it.
  placeCursor() {
    const m = this.module, cursor = this.cursor;
    const out = this.cursorNumbers || (this.cursorNumbers = m._malloc(6 * 4));
    const shown = !this.stopped && m._kv_web_cursor(out) !== 0;
    const n = shown ? Array.from(m.HEAP32.subarray(out >> 2, (out >> 2) + 6)) : [];
    const key = n.join(",");
    if (key === this.cursorKey) return;
    this.cursorKey = key;
    cursor.hidden = !shown;
    if (!shown) return;
    const [row, column, columns, first, last, colour] = n;
    const cellWidth = WIDTH / columns;
    Object.assign(cursor.style, {
      left: (column * cellWidth / WIDTH * 100) + "%", width: (cellWidth / WIDTH * 100) + "%",
      top: (row * 8 / HEIGHT * 100) + "%", height: (8 / HEIGHT * 100) + "%",
      color: "#" + colour.toString(16).padStart(6, "0"),
    });
    // Scan lines first..last of the cell; past the last line it wraps, as the adapter does.
    const bands = first <= last ? [[first, last]] : [[first, 7], [0, Math.min(last, 7)]];
    cursor.querySelectorAll("i").forEach((band, i) => {
      band.hidden = i >= bands.length || bands[i][0] > 7;
      if (band.hidden) return;
      const [from, to] = [bands[i][0], Math.min(bands[i][1], 7)];
      band.style.top = (from / 8 * 100) + "%";
      band.style.height = ((to - from + 1) / 8 * 100) + "%";
    });
  }

  text() { return this.module ? this.module.UTF8ToString(this.module._kv_web_screen_text()) : ""; }

  // The 640 x 200 dots last shown, as RGBA (what the canvas is drawn from).
  dots() {
    const p = this.module._kv_web_shown_dots();
    return this.module.HEAPU8.slice(p, p + WIDTH * HEIGHT * 4);
  }

  // Which text cell a point of the canvas (client coordinates) is in.
  cellAt(clientX, clientY, columns) {
    const r = this.canvas.getBoundingClientRect();
    const column = Math.floor((clientX - r.left) / r.width * columns);
    const row = Math.floor((clientY - r.top) / r.height * 25);
    return { row, column };
  }
}
