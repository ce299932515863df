#!/usr/bin/env bash
# Inputs that once took quadratic time, timed at the sizes that exposed them
# and at half those sizes (a ratio near 2 is linear, near 4 quadratic).
# Run by hand:  bash bench/size-bench.sh [part of a case name]
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build/bench}"
if ! pkg-config --exists libxml-2.0; then
  echo "bench/parse-bench.sh installs libxml2's development files, which the bench build needs" >&2
  exit 1
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target size_bench >/dev/null
"$BUILD_DIR/bin/size_bench" "$@"
