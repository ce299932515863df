#!/usr/bin/env bash
# Renders an SVG document into a PNG picture, without a window:
#   bash scripts/render.sh IN.svg OUT.png WIDTH HEIGHT
# Installs what is missing, builds the renderer (an optimised build in
# build/release, or BUILD_DIR) and renders IN into OUT. Set-up and build
# report on stderr; the renderer's exit status is the script's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$#" -ne 4 ]; then
  echo "usage: bash scripts/render.sh IN.svg OUT.png WIDTH HEIGHT" >&2
  exit 1
fi

bash "$root/scripts/install-deps.sh" >&2
BUILD_DIR="${BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$BUILD_DIR" --target svgrender >&2
exec "$BUILD_DIR/bin/svgrender" "$@"
