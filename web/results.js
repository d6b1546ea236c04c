// The score report in the page: the same index.html as kvplay --report
// writes, made from the journals this browser keeps by the report program
// (kvreport.js and .wasm), a program of its own that is fetched only when the
// student first asks for results. It is shown in a frame of its own, to read
// and to print; "Past tests" lists every journal kept here (the test in hand,
// the finished ones, those set aside), each openable as its report and
// downloadable as its record.
import { fetchBytes, loadProgram } from "./loader.js";
import { download } from "./prints.js";

function dayAndTime(when) {
  return new Date(when).toLocaleString([], { weekday: "long", day: "numeric", month: "long", year: "numeric",
                                            hour: "2-digit", minute: "2-digit", hourCycle: "h23" });
}

export class Results {
  // `page` gives the manifest, the course files and the journal store.
  constructor(element, page) {
    this.element = element;
    this.page = page;
    this.frame = element.querySelector("#report-frame");
    this.list = element.querySelector("#past-list");
    this.heading = element.querySelector("#results-heading");
    this.status = element.querySelector("#results-status");
    this.module = null;
    this.shown = null;  // the journal whose report is in the frame
    element.querySelector("#results-print").addEventListener("click", () => this.print());
    element.querySelector("#results-past").addEventListener("click", () => this.showPast());
    element.querySelector("#results-download").addEventListener("click", () => this.downloadShown());
    element.querySelector("#results-close").addEventListener("click", () => this.close());
    element.addEventListener("close", () => this.page.resultsClosed());
  }

  get open() { return this.element.open; }

  // Every journal this browser keeps, newest first: { name, label, bytes() }.
  journals() {
    const store = this.page.store;
    if (!store) return [];
    const meta = store.meta;
    const kept = [];
    const stored = (name) => () => store.read(name).bytes || new Uint8Array(0);
    if (store.all.length > 0)
      kept.push({ key: "current", label: "The test in hand, begun " + dayAndTime(meta.started || Date.now()),
                  bytes: () => store.bytes() });
    if (meta.finished)
      kept.push({ key: meta.finished, label: "Finished " + dayAndTime(meta.finishedWhen || Date.now()),
                  bytes: stored(meta.finished) });
    for (const past of (meta.past || []).slice().reverse())
      kept.push({ key: past.name, label: "Finished " + dayAndTime(past.when), bytes: stored(past.name) });
    for (const aside of meta.aside.slice().reverse())
      kept.push({ key: aside.name, label: "Set aside " + dayAndTime(aside.when) + " (" + aside.why + ")",
                  bytes: stored(aside.name) });
    return kept;
  }

  // The report program, loaded and started once.
  async program() {
    if (this.module) return this.module;
    const manifest = this.page.manifest;
    const progress = { add() {} };
    const [wasm, createKvreport] = await Promise.all([
      fetchBytes(manifest.report.wasm.name, manifest.report.wasm.url),
      loadProgram(manifest.report.program, progress, "createKvreport"),
    ]);
    const m = await createKvreport({ wasmBinary: wasm, print: (t) => console.log(t),
                                     printErr: (t) => console.warn(t) });
    manifest.files.forEach((f, i) => m.FS.writeFile("/" + f.name, this.page.courseFiles[i]));
    m.FS.mkdir("/journals");
    m.FS.writeFile("/journals/course", manifest.base);
    this.module = m;
    return m;
  }

  // The report of `journal` ({ key, label, bytes() }), as index.html's text.
  async reportOf(journal) {
    const m = await this.program();
    m.FS.writeFile("/journals/0", journal.bytes());
    m.FS.writeFile("/journals/names", journal.label);
    return m.UTF8ToString(m._kv_report_index());
  }

  async show(journal) {
    this.openDialog();
    this.list.hidden = true;
    this.frame.hidden = false;
    this.heading.textContent = "Your score report";
    this.status.textContent = "Making the report …";
    this.shown = journal;
    try {
      const html = await this.reportOf(journal);
      if (this.shown !== journal) return;
      this.frame.srcdoc = html;
      this.status.textContent = journal.label;
    } catch (e) {
      this.status.textContent = "The report could not be made: " + (e.message || e) +
                                ". \"Download my test record\" saves the test for kvplay --report.";
    }
  }

  // The report of the test whose results were reached, else of the last finished one.
  showLatest() {
    const kept = this.journals();
    const store = this.page.store;
    const current = kept.find((j) => j.key === "current");
    const latest = store.meta.resultsReached && current ? current : kept.find((j) => j.key === store.meta.finished);
    return this.show(latest || kept[0] || { key: "none", label: "No test", bytes: () => new Uint8Array(0) });
  }

  showPast() {
    this.openDialog();
    this.shown = null;
    this.heading.textContent = "Past tests";
    this.frame.hidden = true;
    this.list.hidden = false;
    this.list.textContent = "";
    const kept = this.journals();
    this.status.textContent = kept.length === 0 ? "No test is kept in this browser yet."
                                                : "The tests kept in this browser, the newest first.";
    for (const journal of kept) {
      const item = document.createElement("li");
      const label = document.createElement("span");
      label.textContent = journal.label;
      const report = document.createElement("button");
      report.type = "button";
      report.textContent = "Report";
      report.setAttribute("aria-label", "Report of: " + journal.label);
      report.addEventListener("click", () => this.show(journal));
      const save = document.createElement("button");
      save.type = "button";
      save.textContent = "Download my test record";
      save.setAttribute("aria-label", "Download the record of: " + journal.label);
      save.addEventListener("click", () => this.download(journal));
      item.append(label, " ", report, " ", save);
      this.list.appendChild(item);
    }
  }

  download(journal) {
    const stamp = new Date().toISOString().slice(0, 16).replace(/[:T]/g, "-");
    download(this.page.manifest.base + "-" + stamp + ".journal",
             new Blob([journal.bytes()], { type: "application/octet-stream" }));
  }

  downloadShown() {
    if (this.shown) this.download(this.shown);
    else this.page.downloadRecord();
  }

  print() {
    if (!this.frame.hidden && this.frame.contentWindow) this.frame.contentWindow.print();
  }

  openDialog() {
    if (!this.element.open) this.element.showModal();
  }

  // The dialog gives the focus back to the button that opened it; the
  // course's screen is to have it, at once, so the next ENTER is the course's.
  close() {
    if (this.element.open) this.element.close();
    this.page.resultsClosed();
  }
}
