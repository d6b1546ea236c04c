#!/bin/sh
# Builds the web version and serves it on this machine for a browser:
#   web/serve.sh            then open http://127.0.0.1:8012/
#   PORT=9000 web/serve.sh
# The folder build-web/web/ is all there is: any static web server can serve
# it as it is (copy it anywhere; no server-side code, nothing fetched from
# elsewhere).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_WEB_BUILD:-$root/build-web}
port=${PORT:-8012}
if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$build"
fi
cmake --build "$build" -j"${KV_JOBS:-6}"
echo "Serving $build/web at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec node -e '
const http = require("http"), fs = require("fs"), path = require("path");
const dir = path.resolve(process.argv[1]), port = Number(process.argv[2]);
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                ".json": "application/json", ".wasm": "application/wasm", ".svg": "image/svg+xml",
                ".webmanifest": "application/manifest+json" };
http.createServer((request, response) => {
  let name;
  try { name = decodeURIComponent(new URL(request.url, "http://x").pathname); } catch (e) { name = ""; }
  const file = path.resolve(dir, "." + (name.endsWith("/") ? name + "index.html" : name));
  fs.stat(file, (error, info) => {
    if (error || !info.isFile() || !file.startsWith(dir + path.sep)) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      return response.end("not found\n");
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
}).listen(port, "127.0.0.1");
' "$build/web" "$port"
