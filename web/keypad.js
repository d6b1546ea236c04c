// The keys of the PC as buttons, for a touch screen (and for anyone who asks
// for them): A-E, 0-9, ENTER, Space, Backspace, T, Esc, F4 and F10. Each is a
// real button with its name; F4 and F10 ask first, as the bar's buttons do.
const KEYS = [
  ["A", "A"], ["B", "B"], ["C", "C"], ["D", "D"], ["E", "E"], ["T", "T"],
  ["1", "1"], ["2", "2"], ["3", "3"], ["4", "4"], ["5", "5"], ["6", "6"], ["7", "7"], ["8", "8"], ["9", "9"], ["0", "0"],
  [" ", "Space"], ["Backspace", "Backspace"], ["Enter", "ENTER"], ["Escape", "Esc"], ["F4", "F4"], ["F10", "F10"],
];

export class Keypad {
  // `press(key)` types a key; `ask(key)` is for F4 and F10.
  constructor(element, toggle, press, ask) {
    this.element = element;
    this.toggle = toggle;
    for (const [key, label] of KEYS) {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = label;
      b.dataset.key = key;
      if (key === "Enter") b.classList.add("wide");
      if (key === " ") { b.classList.add("wide"); b.setAttribute("aria-label", "Space bar"); }
      if (key === "Backspace") b.classList.add("small");
      if (key === "Escape") b.setAttribute("aria-label", "Esc (the Escape key)");
      // pointerdown keeps the focus where it is (no keyboard pops up) and acts at once.
      b.addEventListener("pointerdown", (e) => e.preventDefault());
      b.addEventListener("click", () => (key === "F4" || key === "F10" ? ask(key) : press(key)));
      element.appendChild(b);
    }
    toggle.addEventListener("click", () => this.show(element.hidden));
    this.show(matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0);
  }

  show(shown) {
    this.element.hidden = !shown;
    this.toggle.setAttribute("aria-expanded", String(shown));
    this.toggle.textContent = shown ? "Hide keypad" : "Keypad";
    document.body.classList.toggle("keypad-shown", shown);
  }
}
