#!/bin/sh
# Links the web program in two passes, so that Asyncify instruments only the
# functions that can be on the stack while the program waits:
#
#   web_link.sh NODE WASM-DIS TERSER LINK-COMMAND...
#
# The first pass links the same objects with the same options but without
# Asyncify and keeps the functions' names; cmake/web_asyncify.js reads that
# program and lists the functions that can wait; the second pass is the link
# command itself, with -sASYNCIFY_ONLY naming that list. The glue is then
# minified by TERSER when there is one ("" for none). Run by CMake as the
# program's link launcher (cmake/web.cmake).
set -eu
node=$1 wasm_dis=$2 terser=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

# The program's output, -o FILE.js, and the folder of the first pass beside it.
output=
previous=
for argument in "$@"; do
    [ "$previous" = "-o" ] && output=$argument
    previous=$argument
done
[ -n "$output" ] || { echo "web_link.sh: no -o in the link command" >&2; exit 1; }
probe_dir=$(dirname "$output")/../asyncify-probe
mkdir -p "$probe_dir"

# The first pass: every argument but the output, then no Asyncify and names kept.
first_pass() {
    previous=
    for argument in "$@"; do
        shift
        if [ "$previous" = "-o" ]; then
            set -- "$@" "$probe_dir/probe.js"
        else
            set -- "$@" "$argument"
        fi
        previous=$argument
    done
    "$@" -sASYNCIFY=0 --profiling-funcs
}
first_pass "$@"
"$wasm_dis" "$probe_dir/probe.wasm" -o "$probe_dir/probe.wat"
"$node" "$here/web_asyncify.js" "$probe_dir/probe.wat" "$probe_dir/asyncify-only.txt"

"$@" "-sASYNCIFY_ONLY=@$probe_dir/asyncify-only.txt"
if [ -n "$terser" ]; then
    # Its modules are where it is installed: .../MODULES/terser/bin/terser.
    modules=$(dirname "$(dirname "$(dirname "$terser")")")
    NODE_PATH=${NODE_PATH:+$NODE_PATH:}$modules "$node" "$terser" "$output" --compress --mangle -o "$output.min"
    mv "$output.min" "$output"
fi
