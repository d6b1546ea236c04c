// The screen for a screen reader and for copying: a live region that says the
// rows that changed (the answer sheet in words), and a text view of the whole
// screen that can be selected and copied.
import { isSheet, sectionNumeral, sheetText } from "./sheet.js";

export class ScreenReader {
  constructor(live, view) {
    this.live = live;
    this.view = view;
    this.lines = [];
    this.timer = 0;
  }

  // Called after a new picture; gathers a burst of changes into one announcement.
  changed(text) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.announce(text()), 150);
  }

  announce(text) {
    const lines = text.split("\n").slice(0, 25).map((l) => l.trimEnd());
    let said;
    if (isSheet(lines)) {
      said = ["Answer sheet, Section " + sectionNumeral(lines) + ".", ...sheetText(lines),
              ...lines.slice(20).filter((l) => /[A-Za-z]{2}/.test(l)).map((l) => l.trim())];
    } else {
      said = lines.filter((l, i) => l !== (this.lines[i] || "") && l.trim()).map((l) => l.trim());
    }
    this.lines = lines;
    this.view.textContent = lines.join("\n");
    if (said.length) this.live.textContent = said.join("\n");
  }
}
