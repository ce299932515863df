#!/usr/bin/env bash
# Decoding speed of our GIF and PNG loaders against giflib and bare libpng,
# and of our JPEG decoding command against djpeg, on photo-like 4096 x 4096
# images, in a Release build of its own.
# Usage: bash bench/image_decode.sh [runs] [gif|png|jpeg]
#   (median of `runs`, default 5; one format only when named)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=OFF -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target image_decode_bench
"$BUILD_DIR/bin/image_decode_bench" "${1:-5}" ${2:+"$2"}
