#!/usr/bin/env bash
# The installed player, from a scratch root:
#   installed_test.sh tree BUILD SOURCE   DESTDIR=<root> cmake --install BUILD --prefix /usr
#   installed_test.sh deb  BUILD SOURCE   cpack -G DEB, then dpkg -x the package into <root>
# then: the files where they belong, the player from <root>/usr/bin playing
# its own course through the main menu with no BASE, the booklet, the window
# module found at its installed place, the desktop entry, and the message of
# a player whose course data was removed.
set -uo pipefail
mode=$1 build=$2 source=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvinstall-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The players it starts keep their journals here, never in the user's own
# folder, where another run's journal would be found in use.
export XDG_DATA_HOME=$scratch/data
root=$scratch/root
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -f "$root/$1" ] || fail "no $1 in the installed tree"; }

case "$mode" in
  tree)
    DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
      { cat "$scratch/install.log"; fail "cmake --install failed"; exit 1; }
    ;;
  deb)
    for program in cpack dpkg-deb dpkg-shlibdeps; do
      command -v "$program" >/dev/null || { echo "no $program: skipped"; exit 77; }
    done
    (cd "$scratch" && cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake") >"$scratch/cpack.log" 2>&1 ||
      { cat "$scratch/cpack.log"; fail "cpack failed"; exit 1; }
    deb=$(ls "$scratch"/package/kvplay_*.deb 2>/dev/null | head -n1)
    [ -n "$deb" ] || { cat "$scratch/cpack.log"; fail "no .deb made"; exit 1; }
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # Found by dpkg-shlibdeps in the player and the window module.
    for library in libc6 libstdc++6 libpng16-16 libncursesw6 libsdl2-2.0-0; do
      grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
    done
    dpkg -x "$deb" "$root" || { fail "dpkg -x failed"; exit 1; }
    ;;
  *) echo "usage: installed_test.sh tree|deb BUILD SOURCE"; exit 2 ;;
esac

player=$root/usr/bin/kvplay
expect_file usr/bin/kvplay
for file in KV12.CFG KV12.FRM KV12.IND PAGE1.PIC PAGE2.PIC; do expect_file "usr/share/kvplay/KV12/$file"; done
expect_file usr/share/doc/kvplay/KV12-booklet.html
# Compressed as Debian has them; the copyright file names the maintainer.
expect_file usr/share/man/man1/kvplay.1.gz
expect_file usr/share/doc/kvplay/changelog.gz
expect_file usr/share/doc/kvplay/copyright
[ ! -e "$root/usr/share/man/man1/kvplay.1" ] || fail "the manual page is installed uncompressed too"
if [ -f "$root/usr/share/man/man1/kvplay.1.gz" ]; then
  gzip -dc "$root/usr/share/man/man1/kvplay.1.gz" | cmp -s - "$source/docs/kvplay.1" ||
    fail "the installed manual page is not docs/kvplay.1"
fi
if [ -f "$root/usr/share/doc/kvplay/changelog.gz" ]; then
  gzip -dc "$root/usr/share/doc/kvplay/changelog.gz" | head -n1 | grep -q '^kvplay (' ||
    fail "the changelog does not start with an entry"
fi
[ -f "$build/kvplay-window.so" ] && {
  module=$(find "$root/usr/lib" -name kvplay-window.so | head -n1)
  case "$module" in
    */kvplay/kvplay-window.so) ;;
    *) fail "the window module is not in a kvplay folder of usr/lib (found: '$module')" ;;
  esac
  [ ! -e "$root/usr/bin/kvplay-window.so" ] || fail "the window module is beside the installed player"
  expect_file usr/share/applications/kvplay.desktop
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/kvplay.desktop" || fail "the desktop entry is not valid"
  fi
  if [ -f "$build/packaging/kvplay-128.png" ]; then
    for size in 16 22 24 32 48 64 128 256; do
      expect_file "usr/share/icons/hicolor/${size}x${size}/apps/kvplay.png"
      if command -v identify >/dev/null && [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/kvplay.png" ]; then
        shown=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/kvplay.png")
        [ "$shown" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $shown"
      fi
    done
    expect_file usr/share/icons/hicolor/scalable/apps/kvplay.svg
    grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$root/usr/share/icons/hicolor/scalable/apps/kvplay.svg" 2>/dev/null ||
      fail "the scalable icon is not an SVG image"
  fi
}

# No BASE: the installed course, through the main menu's exit.
printf '0\r' >"$scratch/keys"
"$player" --host=headless --screens="$scratch/screens" <"$scratch/keys" >"$scratch/out" 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "the installed player ended with status $status, not 1: $(cat "$scratch/err")"
grep -q "MAIN MENU" "$scratch/screens/00001.txt" 2>/dev/null || fail "the installed player did not show the main menu"
[ ! -s "$scratch/out" ] || fail "the installed player wrote: $(cat "$scratch/out")"

# The booklet it came with.
booklet=$("$player" --booklet)
[ "$booklet" = "$root/usr/share/doc/kvplay/KV12-booklet.html" ] || fail "--booklet said '$booklet'"

# The window module is loaded from its installed place: SDL refusing a video
# driver that does not exist is an error from inside the module, so the
# module was found there and its symbols resolved against the player.
if [ -f "$build/kvplay-window.so" ]; then
  SDL_VIDEODRIVER=none "$player" --host=window </dev/null >/dev/null 2>"$scratch/err"
  grep -q "^kvplay: cannot open a window: " "$scratch/err" ||
    fail "the installed window module was not loaded: $(cat "$scratch/err")"
fi

# The course data removed: which file, where, and status 2.
rm -rf "$root/usr/share/kvplay/KV12"
"$player" --host=headless </dev/null >"$scratch/out" 2>"$scratch/err"
status=$?
[ $status -eq 2 ] || fail "without its course the player ended with status $status, not 2"
printf '\nUnable to open %s' "$root/usr/share/kvplay/KV12/KV12.CFG" >"$scratch/expected"
cmp -s "$scratch/out" "$scratch/expected" || fail "standard output was '$(cat "$scratch/out")'"
grep -q "^kvplay: the course that came with kvplay is not there: KV12.CFG in $root/usr/share/kvplay/KV12 is missing" "$scratch/err" ||
  fail "standard error was '$(cat "$scratch/err")'"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "more than one line on standard error: $(cat "$scratch/err")"

[ $failures -eq 0 ] && echo "the installed player ($mode) plays its course"
[ $failures -eq 0 ]
