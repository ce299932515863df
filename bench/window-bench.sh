#!/usr/bin/env bash
# The plug-in's window against rsvg-convert (librsvg), in one run, on a
# private Xvfb.
# First paint: each of the render benchmark's documents (render-bench.sh)
# shown by plover-host in a window of the document's size, timed from the
# host's start to its first blit that completes the window with the
# finished picture (the host logs it once the server has the picture;
# copies of a long drawing still in progress, which the plug-in marks on
# its window, do not count), against rsvg-convert making a PNG
# of that size, from its start to its end. Per file the median of 3 runs
# of each, their ratio and whether the window's picture (saved by the host
# at that first paint) agrees with rsvg-convert's over white (at most 0.5 %
# of pixels off by over 32 from the other's 3 x 3 neighbourhood); then the
# total ratio over the files that agree. Target: 0.75 at most.
# The window draws edges at the anti-aliasing gamma of a preferences file
# of the run's own (1, as rsvg-convert does; the view's default is 1.8).
# A program that has not painted or ended after TIMEOUT seconds (120
# unless set) is shown as "over" and its file left out.
# Panning (pan_bench): a 1024 x 768 view of 10,000 shapes moved 16 pixels
# at a time by setViewportMatrix, each pan until blitted, against a full
# redraw and blit. Target: 0.2 at most.
# Usage: bash bench/window-bench.sh [base|heavy|all|pan] [FILE...]
#   (installs librsvg2-bin and xvfb when missing). RUNS=1 makes a quick
#   run; KEEP_DIR=DIR keeps the documents, pictures and call logs in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/release}"
RUNS="${RUNS:-3}"
TIMEOUT="${TIMEOUT:-120}"
SET="${1:-all}"
shift || true
ONLY=("$@")
SIZE=1024

source bench/bench-packages.sh
install_missing_packages librsvg2-bin xvfb

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target plover-host png_agree pan_bench >/dev/null

if [ "$SET" = pan ]; then
  "$BUILD_DIR/bin/pan_bench"
  exit 0
fi

if [ -n "${KEEP_DIR:-}" ]; then
  work="$KEEP_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
fi
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  [ -n "${KEEP_DIR:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
source bench/render-bench-documents.sh
write_render_bench_documents "$work"

case "$SET" in
base) files=("${base_files[@]}") ;;
heavy) files=("${heavy_files[@]}") ;;
*) files=("${base_files[@]}" "${heavy_files[@]}") ;;
esac
[ "${#ONLY[@]}" -gt 0 ] && files=("${ONLY[@]}")

# The host's preferences: edges at gamma 1.
mkdir -p "$work/home/.derizedi"
printf '[RenderingOptions]\nAAGamma=1\n' >"$work/home/.derizedi/preferences.txt"

# A private server as large as the largest window.
largest="$SIZE"
for name in "${files[@]}"; do
  side="${side_of[$name]:-$SIZE}"
  [ "$side" -gt "$largest" ] && largest="$side"
done
fifo="$work/display"
rm -f "$fifo"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$((largest + 64))x$((largest + 64))x24" -nolisten tcp +extension MIT-SHM \
  3>"$fifo" >/dev/null 2>&1 &
server=$!
read -r number <"$fifo"
export DISPLAY=":$number"

# seconds START END: END - START, both in seconds with fractions.
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# One run of the host on NAME: the seconds from its start to its first
# full paint, "over" when it did not paint in time, "NaN" when it failed.
host_run() {
  local name="$1" side="$2"
  local log="$work/$name.log"
  rm -f "$log" "$work/$name-window.png"
  local start="$EPOCHREALTIME"
  HOME="$work/home" timeout "$((TIMEOUT + 30))" "$BUILD_DIR/bin/plover-host" --size "${side}x${side}" \
    --exit-after-paint --timeout "$((TIMEOUT * 1000))" --log "$log" --screenshot "$work/$name-window.png" \
    "$work/$name.svg" >/dev/null 2>"$work/stderr" || {
    echo "failed: plover-host on $name ($(head -1 "$work/stderr"))" >&2
    echo NaN
    return
  }
  local line
  if ! line=$(grep -m1 "first full paint" "$log"); then
    echo over
    return
  fi
  local painted="${line##*wall clock }"
  seconds "$start" "${painted%% s*}"
}

rsvg_run() {
  local name="$1" side="$2"
  rm -f "$work/$name-rsvg.png"
  local start="$EPOCHREALTIME"
  timeout "$TIMEOUT" rsvg-convert -w "$side" -h "$side" -o "$work/$name-rsvg.png" "$work/$name.svg" \
    >/dev/null 2>"$work/stderr" || {
    local status=$?
    [ "$status" -eq 124 ] && { echo over; return; }
    echo "failed: rsvg-convert on $name ($(head -1 "$work/stderr"))" >&2
    echo NaN
    return
  }
  seconds "$start" "$EPOCHREALTIME"
}

# median WHO NAME SIDE: the median of RUNS runs, or the first that did not
# finish.
median() {
  local run="$1" name="$2" side="$3"
  local times=()
  for _ in $(seq "$RUNS"); do
    local t
    t=$("$run" "$name" "$side")
    if [ "$t" = over ] || [ "$t" = NaN ]; then
      echo "$t"
      return
    fi
    times+=("$t")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((RUNS + 1) / 2))p"
}

ratio() {
  case "$1$2" in *over* | *NaN*) echo "-"; return ;; esac
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}
add() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }

printf '%-12s %6s %8s %8s %6s  %s\n' file side "window s" "rsvg s" ratio "pictures agree"
ours_total=0
theirs_total=0
left_out=()
for name in "${files[@]}"; do
  side="${side_of[$name]:-$SIZE}"
  ours=$(median host_run "$name" "$side")
  theirs=$(median rsvg_run "$name" "$side")
  case "$ours$theirs" in
  *over* | *NaN*)
    agree="not all finished"
    left_out+=("$name")
    ;;
  *)
    if share=$("$BUILD_DIR/bin/png_agree" --over-white "$work/$name-window.png" "$work/$name-rsvg.png"); then
      agree="yes ($share %)"
      ours_total=$(add "$ours_total" "$ours")
      theirs_total=$(add "$theirs_total" "$theirs")
    else
      agree="no ($share %)"
      left_out+=("$name")
    fi
    ;;
  esac
  printf '%-12s %6s %8s %8s %6s  %s\n' "$name" "$side" "$ours" "$theirs" "$(ratio "$ours" "$theirs")" "$agree"
done
echo "first paint, total ratio (window / rsvg, files whose pictures agree): $(ratio "$ours_total" "$theirs_total")   (target: 0.75 at most)"
if [ "${#left_out[@]}" -gt 0 ]; then
  echo "left out (pictures disagree or a program did not finish): ${left_out[*]}"
fi

if [ "${#ONLY[@]}" -eq 0 ]; then
  "$BUILD_DIR/bin/pan_bench"
fi
