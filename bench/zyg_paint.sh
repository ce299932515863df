#!/usr/bin/env bash
# Shapes painted with gradients and patterns through our libZyg against
# cairo painting the same shapes directly, in a Release build of their own.
# Usage: bash bench/zyg_paint.sh [runs]   (best of `runs`, default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=OFF -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target zyg_paint_bench
"$BUILD_DIR/bin/zyg_paint_bench" "${1:-3}"
