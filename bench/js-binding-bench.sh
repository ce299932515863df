#!/usr/bin/env bash
# A million script calls of b.get(i & 1023) and reads of b.length on a byte
# block, against the same loops over a bare SpiderMonkey native, in one run.
# Run by hand:  bash bench/js-binding-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build/bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target js_binding_bench >/dev/null
"$BUILD_DIR/bin/js_binding_bench"
