#!/usr/bin/env bash
# Random antialiased paths filled and stroked through our libZyg against
# cairo drawing the same paths directly, in a Release build of their own.
# Usage: bash bench/zyg_raster.sh [runs]   (best of `runs`, default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=OFF -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target zyg_raster_bench
"$BUILD_DIR/bin/zyg_raster_bench" "${1:-3}"
