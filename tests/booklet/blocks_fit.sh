#!/bin/sh
# Prints the booklet and lets chromium lay it out: every block, and every
# line, table and drawing in it, must stay inside its column or band, and
# every column and band inside its page's body. The paginator estimates
# heights from font metrics; this checks what a browser really draws.
#
# usage: blocks_fit.sh KVBOOKLET CONTENT_DIR
# Exit status 77 (skipped) when chromium is not installed.
set -eu

booklet=$1
content=$2

browser=""
for b in chromium chromium-browser google-chrome; do
    if command -v "$b" >/dev/null 2>&1; then
        browser=$b
        break
    fi
done
if [ -z "$browser" ]; then
    echo "skipped: no chromium on PATH to lay the booklet out"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-booklet-fit.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

"$booklet" "$content" "$work/booklet.html"

# The check runs in the page once it is laid out and writes its findings
# into the document, which chromium prints.
cat >"$work/check.js" <<'JS'
(function () {
  var slack = 0.75; // px: rounding of points to pixels
  var found = [], blocks = 0;
  function name(page, el) {
    var what = el.getAttribute('data-q') ? 'question ' + el.getAttribute('data-q')
      : el.getAttribute('data-passage') ? 'passage ' + el.getAttribute('data-passage')
      : el.getAttribute('data-set') ? 'set ' + el.getAttribute('data-set')
      : el.getAttribute('data-display') ? 'display ' + el.getAttribute('data-display')
      : el.className;
    return 'page ' + page + ': ' + what;
  }
  function inside(inner, outer) {
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
      inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack;
  }
  document.querySelectorAll('.page.test').forEach(function (page) {
    var number = page.getAttribute('data-page');
    var body = page.querySelector('.body').getBoundingClientRect();
    page.querySelectorAll('.band, .col').forEach(function (area) {
      var box = area.getBoundingClientRect();
      if (!inside(box, body)) found.push('page ' + number + ': a ' + area.className + ' runs out of the page body');
      area.querySelectorAll('.blk').forEach(function (blk) {
        blocks++;
        var parts = [blk].concat(Array.prototype.slice.call(blk.querySelectorAll('*')));
        for (var i = 0; i < parts.length; i++) {
          var r = parts[i].getBoundingClientRect();
          if (r.width === 0 && r.height === 0) continue;
          if (!inside(r, box)) {
            found.push(name(number, blk) + ' overflows its ' + area.className.replace(/ c[01]/, '') + ' by ' +
              Math.round(Math.max(r.right - box.right, r.bottom - box.bottom, box.left - r.left, box.top - r.top)) +
              ' px (' + parts[i].tagName.toLowerCase() + ')');
            break;
          }
        }
      });
    });
  });
  var out = document.createElement('pre');
  out.id = 'fit-result';
  out.textContent = 'BLOCKS ' + blocks + '\n' + found.map(function (f) { return 'OVERFLOW ' + f; }).join('\n');
  document.body.appendChild(out);
})();
JS
{
    sed 's#</body></html>##' "$work/booklet.html"
    printf '<script>\n'
    cat "$work/check.js"
    printf '</script>\n</body></html>\n'
} >"$work/checked.html"

HOME=$work "$browser" --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
    --virtual-time-budget=5000 --dump-dom "file://$work/checked.html" >"$work/dom.html" 2>"$work/browser.log" || {
    echo "chromium failed:"
    cat "$work/browser.log"
    exit 1
}

result=$(sed -n '/<pre id="fit-result">/,/<\/pre>/p' "$work/dom.html" | sed 's/<[^>]*>//g')
count=$(printf '%s\n' "$result" | sed -n 's/^BLOCKS //p')
if [ -z "$count" ] || [ "$count" -eq 0 ]; then
    echo "the check found no blocks in the booklet"
    exit 1
fi
overflows=$(printf '%s\n' "$result" | grep '^OVERFLOW' || true)
if [ -n "$overflows" ]; then
    printf '%s\n' "$overflows"
    echo "$(printf '%s\n' "$overflows" | wc -l) block(s) of $count overflow their page"
    exit 1
fi
echo "all $count blocks fit their columns, bands and pages"
