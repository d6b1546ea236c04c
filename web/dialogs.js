// The page's own questions and messages, in a modal dialog that the keyboard
// can answer: the first button has the focus (Enter takes it), Esc takes the
// last, and a button's underlined letter takes it too. While a dialog is open
// no key reaches the course.
export class Dialogs {
  constructor(element) {
    this.element = element;
    this.text = element.querySelector(".dialog-text");
    this.buttons = element.querySelector(".dialog-buttons");
    this.open = false;
    this.answer = null;
    element.addEventListener("cancel", (e) => {
      e.preventDefault();
      if (this.cancel !== undefined) this.close(this.cancel);
    });
    element.addEventListener("keydown", (e) => {
      const choice = this.letters && this.letters[e.key.toLowerCase()];
      if (choice !== undefined && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        this.close(choice);
      }
    });
  }

  // Shows `text` with `choices` ([{ label, value, key }]); resolves with the
  // value of the one taken. `cancel`: the value Esc gives (none: Esc does nothing).
  ask(text, choices, { cancel, error = false, role = "alertdialog" } = {}) {
    if (this.open) this.close(this.cancel);
    this.text.textContent = text;
    this.element.classList.toggle("error", error);
    this.element.setAttribute("role", role);
    this.buttons.textContent = "";
    this.letters = {};
    this.cancel = cancel;
    for (const choice of choices) {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = choice.label;
      if (choice.key) {
        this.letters[choice.key.toLowerCase()] = choice.value;
        b.setAttribute("aria-keyshortcuts", choice.key);
      }
      b.addEventListener("click", () => this.close(choice.value));
      if (choice.action) b.dataset.action = choice.action;
      this.buttons.appendChild(b);
    }
    this.open = true;
    if (!this.element.open) this.element.showModal();
    const first = this.buttons.querySelector("button");
    if (first) first.focus();
    return new Promise((resolve) => { this.answer = resolve; });
  }

  close(value) {
    if (!this.open) return;
    this.open = false;
    this.element.close();
    const answer = this.answer;
    this.answer = null;
    if (answer) answer(value);
  }
}
