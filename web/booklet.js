// The booklet pane: it turns to the pages of the section on the screen and,
// in review and practice, to the question on the screen; the answer key stays
// out of sight until the results have been reached. Kept apart from the
// course's state, so that a turn asked for before the booklet has loaded is
// done once it has.
const READABLE_PX = 12;  // the smallest text the pane shows, in CSS pixels

export class Booklet {
  constructor(frame, onLoaded) {
    this.frame = frame;
    this.onLoaded = onLoaded;
    this.loaded = false;
    this.turnTo = null;      // { page } or { section, question }
    this.keyHidden = true;   // until the results have been reached, or the student asks for the key
    this.hidden = () => false;
  }

  document() { return this.loaded ? this.frame.contentDocument : null; }

  apply() {
    document.body.dataset.answerKey = this.keyHidden ? "hidden" : "shown";
    const doc = this.document();
    if (!doc) return;
    for (const key of doc.querySelectorAll('.page[data-page="key"]')) key.style.display = this.keyHidden ? "none" : "";
    if (!this.turnTo || this.hidden()) return;
    const { page, section, question } = this.turnTo;
    let target = null;
    if (page) target = doc.querySelector('.page[data-page="' + page + '"]');
    else target = doc.querySelector('.page[data-section="' + section + '"] .q[data-q="' + question + '"]');
    if (target) {
      target.scrollIntoView({ block: "start" });
      const sheet = target.closest(".page");
      if (sheet) document.body.dataset.bookletPage = sheet.dataset.page;
    }
    this.turnTo = null;
  }

  // The pages fill the pane's width. On the whole screen, or on a phone, never
  // below a readable size (the pane then scrolls sideways too); beside the
  // screen the student widens the pane or takes the whole screen instead.
  fit() {
    const doc = this.document();
    if (!doc) return;
    const page = doc.querySelector(".page");
    if (!page) return;
    doc.documentElement.style.zoom = "1";
    const width = page.offsetWidth + 24;
    const room = this.frame.clientWidth - 18;  // less a scroll bar
    const body = doc.querySelector(".q, p, .page");
    const size = body ? parseFloat(doc.defaultView.getComputedStyle(body).fontSize) || READABLE_PX : READABLE_PX;
    const small = document.body.classList.contains("booklet-full") || matchMedia("(max-width: 800px)").matches;
    const readable = small ? Math.ceil(READABLE_PX / size * 100) / 100 : 0;
    if (room > 0) doc.documentElement.style.zoom = String(Math.max(readable, Math.min(2, room / width)));
  }

  turnToPage(page) { this.turnTo = { page }; this.apply(); }
  turnToQuestion(section, question) { this.turnTo = { section, question }; this.apply(); }

  // From the host, when a screen came up: a page to turn to (0 for none).
  // The host's word on the key is not enough here: the key stays hidden from
  // the start, practice included, until revealKey().
  cue(turnTo) {
    if (turnTo) this.turnTo = { page: turnTo };
    this.apply();
  }

  revealKey() {
    this.keyHidden = false;
    this.apply();
  }

  // The page now at the top of the pane ("74", "key", ...), for the student's
  // eye and the tests.
  pageInView() {
    const doc = this.document();
    if (!doc) return null;
    let shown = null;
    for (const page of doc.querySelectorAll(".page")) {
      if (page.offsetParent === null) continue;
      if (page.getBoundingClientRect().top <= 20) shown = page.dataset.page;
    }
    return shown;
  }

  load(entry) {
    this.frame.addEventListener("load", () => {
      const doc = this.frame.contentDocument;
      if (!doc || !doc.querySelector(".page")) {
        this.frame.srcdoc = "<p style='font:16px sans-serif;padding:20px;color:#fff'>The booklet " + entry.name +
                            " could not be loaded.</p>";
        return;
      }
      this.loaded = true;
      this.fit();
      this.apply();
      this.onLoaded(this.frame.contentWindow);
    }, { once: true });
    this.frame.src = entry.url;
  }
}
