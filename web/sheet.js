// The answer sheet as the screen's text shows it: which questions are on it,
// where their number and their five bubbles stand, and which bubble is
// filled. For taps on the sheet and for the screen reader's text.
const LETTERS = "ABCDE";
const FILLED = "█";

export function isSheet(lines) {
  return lines.length > 2 && lines[2].includes("Simulated Answer Sheet");
}

// The section's numeral as the heading gives it ("II"), or "".
export function sectionNumeral(lines) {
  for (const line of lines.slice(0, 4)) {
    const found = /SECTION ([IVX]+)\b/.exec(line);
    if (found) return found[1];
  }
  return "";
}

export function romanValue(numeral) {
  const values = { I: 1, V: 5, X: 10 };
  let total = 0;
  for (let i = 0; i < numeral.length; ++i) {
    const v = values[numeral[i]], next = values[numeral[i + 1]] || 0;
    total += v < next ? -v : v;
  }
  return total;
}

// [{ number, row, from, to (the number's columns), letters: [columns of A..E], marked }]
export function sheetQuestions(lines) {
  const questions = [];
  if (!isSheet(lines)) return questions;
  for (let row = 4; row < Math.min(lines.length, 22); ++row) {
    const cells = Array.from(lines[row]);
    for (let c = 0; c < cells.length; ++c) {
      if (!/[0-9]/.test(cells[c]) || /[0-9]/.test(cells[c - 1] || "")) continue;
      let end = c;
      while (/[0-9]/.test(cells[end + 1] || "")) ++end;
      let first = end + 1;
      while (first < cells.length && first <= end + 5 && !(LETTERS + FILLED).includes(cells[first])) ++first;
      if (first > end + 5 || first >= cells.length) continue;
      const letters = [];
      let marked = null, ok = true;
      for (let i = 0; i < 5; ++i) {
        const ch = cells[first + 4 * i];
        if (ch === LETTERS[i]) letters.push(first + 4 * i);
        else if (ch === FILLED) { letters.push(first + 4 * i); marked = LETTERS[i]; }
        else ok = false;
      }
      if (!ok) continue;
      // The question in hand has its number boxed: the box's edge stands where a blank would.
      const current = c > 0 && cells[c - 1] !== " ";
      questions.push({ number: Number(cells.slice(c, end + 1).join("")), row, from: c, to: end, letters, marked,
                       current });
      c = letters[4];
    }
  }
  return questions.sort((a, b) => a.number - b.number);
}

// What a tap on cell (row, column) asks for: { question, letter } to mark a
// letter, { question } to go to a question, or null. A bubble takes its own
// row and the one below it (its lower half).
export function tapTarget(lines, row, column) {
  for (const q of sheetQuestions(lines)) {
    if (row !== q.row && row !== q.row + 1) continue;
    if (column >= q.from - 1 && column <= q.to + 1) return { question: q.number };
    for (let i = 0; i < 5; ++i)
      if (column >= q.letters[i] - 1 && column <= q.letters[i] + 2) return { question: q.number, letter: LETTERS[i] };
  }
  return null;
}

// The sheet in words, one question a line.
export function sheetText(lines) {
  return sheetQuestions(lines).map((q) => "Question " + q.number + ": " + (q.marked ? q.marked + " marked" : "no answer") +
                                          (q.current ? "; the pointer is here" : ""));
}
