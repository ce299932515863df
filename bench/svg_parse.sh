#!/usr/bin/env bash
# Parsing generated SVG documents (flat with 500k and 1M elements, 250k and
# 500k elements styled by presentation and style attributes, 150k and 300k
# levels deep, 5 and 10 MB of path data) into typed SVG elements,
# against bare expat and the plain DOM on the same bytes, with the peak
# memory of each, in a Release build of its own.
# Usage: bash bench/svg_parse.sh [runs [flat|styled|deep|path]]   (best of `runs`,
# default 3; one shape only when named)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=OFF -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target svg_parse_bench
"$BUILD_DIR/bin/svg_parse_bench" "${1:-3}" ${2:+"$2"}
