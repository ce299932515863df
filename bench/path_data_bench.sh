#!/usr/bin/env bash
# Path data parsing against the bare C-locale number reader, 5 and 10 MB.
# Builds a Release tree of its own (build/rel) and runs the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_BENCH=ON -DTAMBER_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j3 --target path_data_bench
"$BUILD_DIR/bin/path_data_bench" "$@"
