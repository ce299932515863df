#!/usr/bin/env bash
# Parsing speed and peak memory of the engine's XML front end and DOM beside
# bare expat (empty callbacks) and libxml2's tree builder, on the same
# generated SVG-like documents (1, 10 and 50 MB, plain and gzip), fed in the
# same 64 KB blocks. Run by hand:  bash bench/parse-bench.sh [MB ...]
# Targets: at most 1.3x expat's time, at most 1.2x libxml2's, and no more
# peak memory than libxml2. The last two columns give what building the tree
# costs over tokenizing, in expat's time: ours over bare expat, and
# libxml2's tree build over libxml2 parsing the same bytes with no callbacks.
set -euo pipefail
cd "$(dirname "$0")/.."

# libxml2's development files are needed by this benchmark alone.
if ! pkg-config --exists libxml-2.0; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends libxml2-dev
fi

BUILD_DIR="${BUILD_DIR:-build/bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target parse_bench >/dev/null
BENCH="$BUILD_DIR/bin/parse_bench"
DATA="$BUILD_DIR/bench-data"
mkdir -p "$DATA"

SIZES=("$@")
if [ "${#SIZES[@]}" -eq 0 ]; then SIZES=(1 10 50); fi

runs_for() {
  if [ "$1" -le 1 ]; then echo 15; elif [ "$1" -le 10 ]; then echo 5; else echo 3; fi
}

printf '%-14s %9s %9s %9s %10s %11s %10s %10s %10s %10s %10s\n' \
  input "ours s" "expat s" "libxml2 s" "ours/expat" "ours/libxml" "ours MB" "expat MB" "libxml MB" \
  "ours tree" "libxml tree"
for mb in "${SIZES[@]}"; do
  plain="$DATA/doc-$mb.svg"
  packed="$DATA/doc-$mb.svgz"
  [ -f "$plain" ] || "$BENCH" generate "$mb" "$plain"
  [ -f "$packed" ] || "$BENCH" gzip "$plain" "$packed"
  runs=$(runs_for "$mb")
  for file in "$plain" "$packed"; do
    read -r ours_s ours_kb < <("$BENCH" run ours "$file" "$runs")
    read -r expat_s expat_kb < <("$BENCH" run expat "$file" "$runs")
    read -r xml_s xml_kb < <("$BENCH" run libxml2 "$file" "$runs")
    read -r sax_s _ < <("$BENCH" run libxml2-sax "$file" "$runs")
    awk -v name="$(basename "$file")" -v o="$ours_s" -v e="$expat_s" -v x="$xml_s" -v s="$sax_s" \
        -v ok="$ours_kb" -v ek="$expat_kb" -v xk="$xml_kb" 'BEGIN {
      printf "%-14s %9.4f %9.4f %9.4f %10.2f %11.2f %10.1f %10.1f %10.1f %10.2f %10.2f\n",
             name, o, e, x, o / e, o / x, ok / 1024, ek / 1024, xk / 1024, (o - e) / e, (x - s) / e }'
  done
done

# The CSS side: a style sheet of 10,000 rules.
read -r css_s css_bytes < <("$BENCH" css 10000 5)
awk -v s="$css_s" -v b="$css_bytes" 'BEGIN { printf "\nstyle sheet of 10000 rules (%.1f MB): %.4f s\n", b / 1048576, s }'
