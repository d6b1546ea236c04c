// The functions Asyncify must instrument in the web program: those that can
// be on the stack when the program waits (a key, a delay, a tone, the end).
//
//   node web_asyncify.js PROGRAM.wat LIST.txt
//
// PROGRAM.wat is the program linked without Asyncify, with its functions'
// names (--profiling-funcs), as text (wasm-dis). A function waits when it
// calls one of the imports that wait, or a function that waits; a call through
// a pointer (call_indirect) may reach every function of the table with that
// signature, and waits when one of them does. Left out, because they never
// wait: the C and C++ libraries' own calls through pointers (the allocator's
// new handler, the streams' write functions), and the calls through the Host
// interface for output, showing the screen and looking for typed-ahead keys,
// and the journal's calls to the page that keeps it.
//
// Writes one function a line, by the names Asyncify matches (-sASYNCIFY_ONLY=@LIST.txt).
"use strict";
const fs = require("fs");

const [watPath, listPath] = process.argv.slice(2);
const lines = fs.readFileSync(watPath, "utf8").split("\n");
const waitingImports = new Set(["emscripten_sleep", "kvw_wait_for_key", "kvw_wait_forever"]);
const neverWaits = new RegExp(
  "^(pc::writeStandardOutput\\(|pc::\\(anonymous namespace\\)::JournalHost::(writeOutput|present|pollInput)\\(|" +
  "pc::\\(anonymous namespace\\)::Journal::)");

const human = (name) => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
const library = (name) => name.startsWith("std::") || name.startsWith("operator new") ||
                          !(name.includes("::") || name === "main");
function signature(text) {
  const words = (re) => [...text.matchAll(re)].flatMap((m) => m[1].trim().split(/\s+/)).join(" ");
  return words(/\(param (?:\$\S+ )?([^)]*)\)/g) + " -> " + words(/\(result ([^)]*)\)/g);
}

const types = new Map();     // type name -> signature
const functions = new Map(); // name -> {signature, calls: Set, indirect: Set of signatures}
const table = [];
let current = null;
for (const line of lines) {
  let m;
  if ((m = line.match(/^ \(type \$(\S+) \(func(.*)\)\)$/))) {
    types.set(m[1], signature(m[2]));
  } else if ((m = line.match(/^ \(func \$(\S+)(.*)$/))) {
    current = { signature: signature(m[2]), calls: new Set(), indirect: new Set() };
    functions.set(m[1], current);
  } else if ((m = line.match(/^ \(elem (.*)$/))) {
    for (const f of m[1].matchAll(/\$([^\s)]+)/g)) table.push(f[1]);
  } else if (current) {
    for (const c of line.matchAll(/\(call \$([^\s)]+)/g)) current.calls.add(c[1]);
    for (const t of line.matchAll(/\(call_indirect (?:\$\S+ )?\(type \$([^\s)]+)\)/g))
      current.indirect.add(types.get(t[1]));
  }
}
for (const [name, f] of functions) {
  const readable = human(name);
  if (library(readable) || neverWaits.test(readable)) f.indirect.clear();
}

const waits = new Set(waitingImports);
for (let changed = true; changed;) {
  changed = false;
  const waitingSignatures = new Set(table.filter((t) => waits.has(t) && functions.has(t))
                                         .map((t) => functions.get(t).signature));
  for (const [name, f] of functions) {
    if (waits.has(name)) continue;
    if ([...f.calls].some((c) => waits.has(c)) || [...f.indirect].some((s) => waitingSignatures.has(s))) {
      waits.add(name);
      changed = true;
    }
  }
}
const list = [...waits].filter((n) => functions.has(n)).map(human).sort();
if (list.length === 0 || !list.includes("main")) {
  console.error("web_asyncify: no function of " + watPath + " waits: is it the program?");
  process.exit(1);
}
fs.writeFileSync(listPath, list.join("\n") + "\n");
