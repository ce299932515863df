#!/usr/bin/env bash
# Path data parsing against the bare C-locale number reader on the same
# text, 5 and 10 MB of line, curve and exponent-form data, in a Release
# build of its own.
# Usage: bash bench/path_data.sh [runs]   (best of `runs`, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=OFF -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target path_data_bench
"$BUILD_DIR/bin/path_data_bench" "${1:-5}"
