#!/usr/bin/env bash
# Whole documents rendered at 1024 x 1024 by our svgrender, by rsvg-convert
# (librsvg) and by resvg (the npm package @resvg/resvg-js, run by a small
# node script) in one run, one render at a time.
# The base set: a 300 000-segment path, 1 000 clipped and masked groups,
# 10 000 small shapes, 200 nested groups, and text: 100 000 characters in
# lines, the same twice over (200 000), 10 000 positioned tspans and
# 10 000 characters on a 20 000-segment path.
# The heavy set: 20 000 overlapping cubic paths with fill-opacity and
# stroke, one self-crossing filled path of long segments at two sizes
# (5 000 and 10 000), strokes of random segments crossing the picture at
# two sizes (10 000 and 100 000), strokes of 40 random segments each at two
# counts (2 000 and 8 000, widths 0.5 to 3), 2 000 dashed paths of curves,
# 2 000 of corners under every cap and join and 2 000 of a quadratic and a
# cubic curve crossing the picture (three-length dash arrays, round caps and
# joins, widths 0.5 to 6: each path's bands shared out), 10 000 use instances
# nested group opacity, 5 000 markers, 5 000 gradients, nested patterns
# and a 4000 x 4000 canvas (rendered at its own size). The two sizes show how time grows with the
# segments (linear: 2 and 10 at most; the crossings grow with the square
# of the segments, and a renderer whose time follows them is stopped after
# TIMEOUT seconds, 120 unless set, its time then shown as "over").
# Text is set in the machine's fonts, which the renderers may pick and hint
# differently, so its pictures need not agree; the text lines end with how
# our time grows from 100 000 characters to 200 000 (target: 2 at most)
# and the text files' ratio (target: 1 at most). An rsvg-convert that
# draws no text on a path (librsvg 2.54 draws none) makes the textpath
# file's pictures disagree and its time a measure of less work.
# Prints per file the median time of 3 runs (9 for a program whose renders
# of the file take under a second) with each program's start-up
# taken off (in each run the program also renders an empty picture right
# after the file, and that time is what is taken off: a slow spell of the
# machine then falls on both), each timed render after an untimed one of
# the same file (see render below), the three renderers taking turns run
# by run, the peak memory of each, and the ratios ours / rsvg and resvg / rsvg; then the total
# ratio over the files whose pictures agree with rsvg-convert's (at most
# 0.5 % of pixels off by over 32 from the other's 3 x 3 neighbourhood).
# Files left out are named. Target: 0.5 at most. Then the agreeing files
# on which our time is over the faster peer's (target: none), split into
# those where the gap is more than twice the medians' combined standard
# error and those where it is within it.
# The filter set: 400 shapes under a large Gaussian blur (deviation 20),
# moved by a turbulence map, and lit (diffuse and specular light over
# their alpha blurred into a bump), each filter over the whole picture.
# Usage: bash bench/render-bench.sh [base|heavy|filters|all] [FILE...]
#   (installs librsvg2-bin, time and, without them, nodejs and npm; resvg-js goes into
#   $BUILD_DIR/resvg). RUNS=1 makes a quick run; KEEP_DIR=DIR keeps the
#   documents and pictures in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Release build filter-bench.sh uses too.
BUILD_DIR="${BUILD_DIR:-build/release}"
RUNS="${RUNS:-3}"
TIMEOUT="${TIMEOUT:-120}"
SET="${1:-all}"
shift || true
ONLY=("$@")
SIZE=1024

source bench/bench-packages.sh
install_missing_packages librsvg2-bin time
# node and npm may come from elsewhere than Debian (their packages then
# conflict); Debian's are installed only where there are none.
command -v npm >/dev/null || install_missing_packages nodejs npm

# The test command shares this build and runs its tests; keep them in it.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=ON -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target svgrender png_agree >/dev/null
RESVG_DIR="$BUILD_DIR/resvg"
if [ ! -d "$RESVG_DIR/node_modules/@resvg/resvg-js" ]; then
  mkdir -p "$RESVG_DIR"
  (cd "$RESVG_DIR" && npm init -y >/dev/null && npm install --no-audit --no-fund @resvg/resvg-js >/dev/null)
fi
RESVG_MODULES="$(cd "$RESVG_DIR" && pwd)/node_modules"

# KEEP_DIR=DIR keeps the documents and pictures there for a look after.
if [ -n "${KEEP_DIR:-}" ]; then
  work="$KEEP_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
source bench/render-bench-documents.sh
write_render_bench_documents "$work"

case "$SET" in
base) files=("${base_files[@]}") ;;
heavy) files=("${heavy_files[@]}") ;;
filters) files=("${filter_files[@]}") ;;
*) files=("${base_files[@]}" "${heavy_files[@]}" "${filter_files[@]}") ;;
esac
[ "${#ONLY[@]}" -gt 0 ] && files=("${ONLY[@]}")

# once NAME WHO: one render by WHO into $work/NAME-WHO.png, as "seconds
# kilobytes" (the wall time from the shell's microsecond clock, the peak
# resident memory from time), "over 0" past TIMEOUT or "NaN 0" on failure.
once() {
  local name="$1" who="$2"
  local svg="$work/$name.svg" png="$work/$name-$who.png" side="${side_of[$name]:-$SIZE}"
  local command
  case "$who" in
  ours) command=("$BUILD_DIR/bin/svgrender" "$svg" "$png" "$side" "$side") ;;
  rsvg) command=(rsvg-convert -w "$side" -h "$side" -o "$png" "$svg") ;;
  resvg) command=(node "$PWD/bench/resvg-render.js" "$RESVG_MODULES" "$svg" "$png" "$side") ;;
  esac
  rm -f "$png"
  local start="$EPOCHREALTIME" status=0
  /usr/bin/time -f "%M" -o "$work/time" timeout "$TIMEOUT" "${command[@]}" >/dev/null 2>"$work/stderr" || status=$?
  local end="$EPOCHREALTIME"
  if [ "$status" -eq 124 ]; then
    echo "over 0"
  elif [ "$status" -ne 0 ]; then
    echo "failed: ${command[*]} ($(head -1 "$work/stderr"))" >&2
    echo "NaN 0"
  else
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(tail -1 "$work/time")"
  fi
}

# render NAME [ROUNDS] [PAIRED]: ROUNDS (RUNS unless given) rounds in
# which each renderer renders NAME once, the order turning from round to
# round, so that a slow spell of the machine falls on all three alike;
# sets result[WHO] to "median-seconds peak-kilobytes standard-error" (a
# renderer that ran over or failed is not run again). Each timed render follows an untimed
# one of the same file (in later rounds only where the last took under
# WARM_UP_BELOW seconds): on this kind of virtual machine a process's
# first touch of memory that another process has left costs several times
# a warm one, and a render of a tenth of a second would otherwise be
# timed with much of that in it. With PAIRED, each timed render of NAME
# is followed by one of the empty picture, and a round's seconds are
# NAME's less the empty picture's. A renderer whose renders of NAME took
# under SHORT_BELOW seconds each goes on for SHORT_ROUNDS_FACTOR times the
# rounds: a start-up's spread (a few hundredths of a second for node) is
# then as large as such a file's work, and three rounds' median would say
# little about it.
declare -A result
WARM_UP_BELOW=2
SHORT_BELOW=1
SHORT_ROUNDS_FACTOR=3
render() {
  local name="$1" rounds="${2:-$RUNS}" paired="${3:-}"
  local renderers=(ours rsvg resvg)
  local -A times=() peak=() stopped=() last=() slow=()
  local round i who seconds kilobytes empty
  for round in $(seq $((rounds * SHORT_ROUNDS_FACTOR))); do
    for i in 0 1 2; do
      who="${renderers[$(((round + i) % 3))]}"
      [ -n "${stopped[$who]:-}" ] && continue
      [ "$round" -gt "$rounds" ] && [ -n "${slow[$who]:-}" ] && continue
      seconds=0
      if [ -z "${last[$who]:-}" ] || awk -v t="${last[$who]}" -v most="$WARM_UP_BELOW" 'BEGIN { exit !(t < most) }'; then
        read -r seconds _ < <(once "$name" "$who")
      fi
      [ "$seconds" = over ] || [ "$seconds" = NaN ] || read -r seconds kilobytes < <(once "$name" "$who")
      if [ "$seconds" = over ] || [ "$seconds" = NaN ]; then
        result[$who]="$seconds 0"
        stopped[$who]=1
        continue
      fi
      last[$who]="$seconds"
      awk -v t="$seconds" -v most="$SHORT_BELOW" 'BEGIN { exit !(t >= most) }' && slow[$who]=1
      if [ -n "$paired" ]; then
        read -r empty _ < <(once empty "$who")
        seconds=$(awk -v t="$seconds" -v s="$empty" 'BEGIN { printf "%.4f", t - s }')
      fi
      times[$who]="${times[$who]:-} $seconds"
      [ "$kilobytes" -gt "${peak[$who]:-0}" ] && peak[$who]="$kilobytes"
    done
  done
  for who in "${renderers[@]}"; do
    [ -n "${stopped[$who]:-}" ] && continue
    read -r seconds error < <(median_and_error ${times[$who]})
    result[$who]="$seconds ${peak[$who]} $error"
  done
}
# median_and_error SECONDS...: the median and its standard error, the
# spread taken from the middle half of the figures (of three, from all
# three) so that one slow spell of the machine does not widen it.
median_and_error() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    n = NR; quarter = int((n + 3) / 4);
    sigma = (v[n + 1 - quarter] - v[quarter]) / 1.349;
    printf "%.4f %.4f\n", v[int((n + 1) / 2)], 1.2533 * sigma / sqrt(n) }'
}
# compare_with_fastest_peer NAME: where our time is over the faster
# peer's, NAME goes to behind when the gap is more than twice the
# medians' combined standard error, to within_noise otherwise (a file of
# a few milliseconds' work, timed against start-ups of a tenth of a
# second and more, cannot be told apart).
compare_with_fastest_peer() {
  local fastest=rsvg fastest_time="$theirs" fastest_error="$theirs_error" gap
  if awk -v a="$peer" -v b="$theirs" 'BEGIN { exit !(a < b) }'; then
    fastest=resvg fastest_time="$peer" fastest_error="$peer_error"
  fi
  awk -v o="$ours" -v p="$fastest_time" 'BEGIN { exit !(o > p) }' || return 0
  gap="$1 (ours $ours +- $ours_error, $fastest $fastest_time +- $fastest_error)"
  if awk -v o="$ours" -v p="$fastest_time" -v oe="$ours_error" -v pe="$fastest_error" \
    'BEGIN { exit !(o - p > 2 * sqrt(oe * oe + pe * pe)) }'; then
    behind+=("$gap")
  else
    within_noise+=("$gap")
  fi
}
# Seconds to the millisecond, never below 0 (a file's runs less the empty
# picture's can come out just under it).
net() {
  [ "$1" = over ] && { echo over; return; }
  awk -v t="$1" 'BEGIN { if (t < 0) t = 0; printf "%.3f", t }'
}
ratio() {
  [ "$1" = over ] || [ "$2" = over ] && { echo "-"; return; }
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}
add() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }
megabytes() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# The start-up alone, for the record (each file's runs take off their own
# renders of the empty picture).
declare -A startup
render empty "$RUNS"
for who in ours rsvg resvg; do
  read -r seconds _ <<<"${result[$who]}"
  startup[$who]="$seconds"
done
echo "start-up (s): ours ${startup[ours]}  rsvg ${startup[rsvg]}  resvg ${startup[resvg]}"

printf '%-12s %7s %7s %7s %8s %8s %8s %6s %6s  %s\n' file "ours s" "rsvg s" "resvg s" "ours MB" "rsvg MB" "resvg MB" ours/r resvg/r "agree with rsvg (ours; resvg)"
ours_total=0
theirs_total=0
resvg_total=0
left_out=()
declare -A ours_of theirs_of
behind=()
within_noise=()
for name in "${files[@]}"; do
  render "$name" "$RUNS" paired
  read -r ours ours_kb ours_error <<<"${result[ours]}"
  read -r theirs theirs_kb theirs_error <<<"${result[rsvg]}"
  read -r peer peer_kb peer_error <<<"${result[resvg]}"
  ours=$(net "$ours")
  theirs=$(net "$theirs")
  peer=$(net "$peer")
  if [ "$ours" = over ] || [ "$theirs" = over ] || [ "$peer" = over ]; then
    agree="not all finished"
    left_out+=("$name")
  elif share=$("$BUILD_DIR/bin/png_agree" "$work/$name-ours.png" "$work/$name-rsvg.png"); then
    agree="yes ($share %)"
    ours_total=$(add "$ours_total" "$ours")
    theirs_total=$(add "$theirs_total" "$theirs")
    resvg_total=$(add "$resvg_total" "$peer")
    compare_with_fastest_peer "$name"
  else
    agree="no ($share %)"
    left_out+=("$name")
  fi
  if [ "$agree" = "not all finished" ]; then
    :
  elif peer_share=$("$BUILD_DIR/bin/png_agree" "$work/$name-resvg.png" "$work/$name-rsvg.png"); then
    agree="$agree; yes ($peer_share %)"
  else
    agree="$agree; no ($peer_share %)"
  fi
  ours_of[$name]="$ours"
  theirs_of[$name]="$theirs"
  printf '%-12s %7s %7s %7s %8s %8s %8s %6s %6s  %s\n' "$name" "$ours" "$theirs" "$peer" \
    "$(megabytes "$ours_kb")" "$(megabytes "$theirs_kb")" "$(megabytes "$peer_kb")" \
    "$(ratio "$ours" "$theirs")" "$(ratio "$peer" "$theirs")" "$agree"
done
echo "total ratio (ours / rsvg, files agreeing with rsvg): $(ratio "$ours_total" "$theirs_total")   (target: 0.5 at most; resvg: $(ratio "$resvg_total" "$theirs_total"))"
echo "over the fastest peer (files agreeing with rsvg, gap over twice the noise): ${behind[*]:-none}"
echo "over the fastest peer within the noise: ${within_noise[*]:-none}"
if [ "${#left_out[@]}" -gt 0 ]; then
  echo "left out (pictures disagree or a renderer did not finish): ${left_out[*]}"
fi
# growth NAME BIG SMALL FACTOR: how our time grows from the small file to
# the big one (linear: FACTOR at most).
growth() {
  [ -n "${ours_of[$2]:-}" ] && [ -n "${ours_of[$3]:-}" ] || return 0
  echo "$1 growth (ours, $2 / $3): $(ratio "${ours_of[$2]}" "${ours_of[$3]}")   (linear: $4 at most)"
}
growth "crossing fill" xfill10k xfill5k 2
growth "random stroke" rstroke100k rstroke10k 10
growth "short strokes" strokes8k strokes2k 4
if [ -n "${ours_of[text]:-}" ] && [ -n "${ours_of[tspans]:-}" ] && [ -n "${ours_of[textpath]:-}" ]; then
  text_ours=0
  text_theirs=0
  for name in text tspans textpath; do
    text_ours=$(add "$text_ours" "${ours_of[$name]}")
    text_theirs=$(add "$text_theirs" "${theirs_of[$name]}")
  done
  echo "text ratio (ours / rsvg: text, tspans, textpath): $(ratio "$text_ours" "$text_theirs")   (target: 1 at most)"
fi
growth text text2x text 2
