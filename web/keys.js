// Keys typed anywhere on the page reach the course: on the screen, on a
// button, in the booklet's frame. The browser keeps what is its own: Tab and
// Shift+Tab (to move between the screen and the page's controls), the zoom
// keys, Ctrl+F, Ctrl+L, Ctrl+W, F11, and whatever the focused control needs
// for itself (a button's Enter and space, the booklet's scrolling keys).
import { MODIFIERS } from "./constants.js";

const BROWSER_CTRL = new Set(["f", "l", "w", "t", "n", "r", "=", "+", "-", "0", "p", "q"]);
const MODIFIER_KEYS = new Set(["Control", "Shift", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock",
                               "Fn", "Hyper", "Super", "ContextMenu", "Unidentified", "Dead", "Process"]);
const SCROLLING = new Set(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown", "Home", "End", " "]);

export function modifiersOf(e) {
  return (e.shiftKey ? MODIFIERS.SHIFT : 0) | (e.ctrlKey ? MODIFIERS.CTRL : 0) | (e.altKey ? MODIFIERS.ALT : 0) |
         (e.metaKey ? MODIFIERS.META : 0);
}

// Whether the browser, not the course, is to have this key.
export function browserKeeps(e) {
  if (e.key === "Tab" || e.key === "F11" || e.key === "F12" || MODIFIER_KEYS.has(e.key)) return true;
  if ((e.ctrlKey || e.metaKey) && BROWSER_CTRL.has(e.key.toLowerCase())) return true;
  return false;
}

export class KeyInput {
  // `send(key, modifiers)` gives a key to the course, true when taken;
  // `busy()` says when a dialog of the page has the keys.
  constructor(send, busy) {
    this.send = send;
    this.busy = busy;
    window.addEventListener("keydown", (e) => this.onKeyDown(e, false));
  }

  // The booklet's frame is a document of its own: its keys are heard there.
  watchFrame(frameWindow) {
    try {
      frameWindow.addEventListener("keydown", (e) => this.onKeyDown(e, true));
    } catch (e) { /* a frame from elsewhere keeps its keys */ }
  }

  onKeyDown(e, inBooklet) {
    if (e.defaultPrevented || e.isComposing || this.busy() || browserKeeps(e)) return;
    const target = e.target;
    const control = target && target.closest && target.closest("button, a, input, select, textarea, [role=separator], dialog");
    if (control && (e.key === "Enter" || e.key === " " || e.key.startsWith("Arrow"))) return;
    if (inBooklet && SCROLLING.has(e.key)) return;
    if (this.send(e.key, modifiersOf(e))) e.preventDefault();
  }
}
