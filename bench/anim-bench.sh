#!/usr/bin/env bash
# Declarative animation driven through the view object like a host: 20,000
# shapes in 2000 x 2000, one 10 x 10 rect moving, 500 frames of 10 ms,
# each frame's update and the renderTo of every changed area timed against
# a full-view renderTo in the same run. Prints the frame times and their
# ratio to the full redraw. Target: a frame at most 0.05 x the full redraw.
# The bench drives the view with the test host and the maker stand-ins, so
# it is built in a Release build of its own with the tests' support.
# Usage: bash bench/anim-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/anim-rel}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=ON -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target anim_bench >/dev/null
KELVO_VISTANE_PATH="$PWD/$BUILD_DIR/test-makers/fontane" \
  FONTCONFIG_FILE="$PWD/$BUILD_DIR/test-fonts/fonts.conf" \
  "$BUILD_DIR/bin/anim_bench" --gtest_brief=1 | grep '^anim-bench'
