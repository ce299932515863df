#!/usr/bin/env bash
# Shows an SVG document in a window through the browser plug-in:
#   bash scripts/show.sh FILE.svg [WIDTH HEIGHT]
# Installs what is missing, builds the plug-in, the engine and the test
# browser plover-host (an optimised build in build/release, or BUILD_DIR),
# then shows FILE at WIDTH x HEIGHT (400 x 300 by default) on DISPLAY until
# the window is closed. Without a DISPLAY it shows FILE on a private Xvfb
# and saves the window as FILE's name with .png in the current folder,
# printing that name. Set-up and build report on stderr.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$#" -ne 1 ] && [ "$#" -ne 3 ]; then
  echo "usage: bash scripts/show.sh FILE.svg [WIDTH HEIGHT]" >&2
  exit 1
fi
file="$1"
width="${2:-400}"
height="${3:-300}"
if [ ! -r "$file" ]; then
  echo "show.sh: cannot read $file" >&2
  exit 1
fi

bash "$root/scripts/install-deps.sh" >&2
BUILD_DIR="${BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$BUILD_DIR" --target plover-host >&2
host="$BUILD_DIR/bin/plover-host"

if [ -n "${DISPLAY:-}" ]; then
  exec "$host" --size "${width}x${height}" "$file"
fi

# No display: a private server, ended with the script.
out="$(basename "${file%.*}").png"
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$((width + 64))x$((height + 64))x24" -nolisten tcp +extension MIT-SHM \
  3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
DISPLAY=":$number" "$host" --size "${width}x${height}" --idle-exit 1500 --timeout 30000 \
  --screenshot "$out" "$file"
echo "$out"
