#!/usr/bin/env bash
# Whole documents rendered at 1024 x 1024 by our svgrender and by
# rsvg-convert (librsvg) in one run: a 300 000-segment path, 1 000
# clipped and masked groups, 10 000 small shapes, 200 nested groups, and
# text: 100 000 characters in lines, the same twice over (200 000), 10 000
# positioned tspans and 10 000 characters on a 20 000-segment path.
# Text is set in the machine's fonts, which the two renderers may pick
# and hint differently, so its pictures need not agree; the text lines end
# with how our time grows from 100 000 characters to 200 000 (target: 2 at
# most) and the text files' ratio (target: 1 at most). An rsvg-convert
# that draws no text on a path (librsvg 2.54 draws none) makes the
# textpath file's pictures disagree and its time a measure of less work.
# Prints per file the median time of 3 runs and the peak memory of each,
# and the ratio ours / theirs; then the total ratio over the files whose
# pictures agree (at most 0.5 % of pixels off by over 32 from the other's
# 3 x 3 neighbourhood). Files left out are named. Target: 0.5 at most.
# Usage: bash bench/render-bench.sh   (installs librsvg2-bin and time)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/rel}"
RUNS=3
SIZE=1024

missing=()
for pkg in librsvg2-bin time; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=OFF -DTAMBER_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target svgrender png_agree >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
header() {
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$SIZE\" height=\"$SIZE\" viewBox=\"0 0 $SIZE $SIZE\">"
}

# One path of 300 000 short line segments: a random walk kept inside the
# picture (long segments crossing the whole picture make both renderers
# quadratic in their crossings, which measures nothing of the engine).
{
  header
  awk -v size="$SIZE" 'BEGIN { srand(1); x = size / 2; y = size / 2;
    printf "<path fill=\"none\" stroke=\"#204080\" stroke-width=\"0.5\" d=\"M %d %d", x, y;
    for (i = 0; i < 300000; i++) {
      x += rand() * 6 - 3; y += rand() * 6 - 3;
      if (x < 0) x = -x; if (y < 0) y = -y; if (x > size) x = 2 * size - x; if (y > size) y = 2 * size - y;
      printf " L %.1f %.1f", x, y }
    print "\"/>" }'
  echo "</svg>"
} >"$work/path.svg"

# 1 000 groups, each clipped by a circle and masked by a gradient-free
# white rectangle of its own.
{
  header
  awk -v size="$SIZE" 'BEGIN { srand(2); print "<defs>";
    for (i = 0; i < 1000; i++) { x = int(rand() * (size - 40)); y = int(rand() * (size - 40));
      printf "<clipPath id=\"c%d\"><circle cx=\"%d\" cy=\"%d\" r=\"18\"/></clipPath>", i, x + 20, y + 20;
      printf "<mask id=\"m%d\"><rect x=\"%d\" y=\"%d\" width=\"30\" height=\"40\" fill=\"white\"/></mask>\n", i, x, y;
      xs[i] = x; ys[i] = y }
    print "</defs>";
    for (i = 0; i < 1000; i++)
      printf "<g clip-path=\"url(#c%d)\" mask=\"url(#m%d)\"><rect x=\"%d\" y=\"%d\" width=\"40\" height=\"40\" fill=\"#%06x\"/></g>\n", i, i, xs[i], ys[i], int(rand() * 16777215) }'
  echo "</svg>"
} >"$work/clipped.svg"

# 10 000 small rectangles, circles and ellipses.
{
  header
  awk -v size="$SIZE" 'BEGIN { srand(3);
    for (i = 0; i < 10000; i++) { x = rand() * size; y = rand() * size; c = int(rand() * 16777215);
      if (i % 3 == 0) printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"6\" height=\"4\" fill=\"#%06x\"/>\n", x, y, c;
      else if (i % 3 == 1) printf "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#%06x\"/>\n", x, y, c;
      else printf "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"4\" ry=\"2\" fill=\"#%06x\" stroke=\"black\" stroke-width=\"0.5\"/>\n", x, y, c } }'
  echo "</svg>"
} >"$work/shapes.svg"

# 200 nested groups, each moving its content and drawing a square.
{
  header
  awk 'BEGIN { for (i = 0; i < 200; i++) printf "<g transform=\"translate(2 2)\"><rect width=\"20\" height=\"20\" fill=\"#%02x4060\"/>\n", i;
    for (i = 0; i < 200; i++) printf "</g>"; print "" }'
  echo "</svg>"
} >"$work/nested.svg"

# One text element of CHARS random words in lines of 250 characters, each
# line a tspan placed below the last, the lines filling the picture.
text_lines() {
  local chars="$1" seed="$2"
  header
  awk -v size="$SIZE" -v chars="$chars" -v seed="$seed" 'BEGIN { srand(seed);
    lines = int(chars / 250); step = size / (lines + 1);
    printf "<text font-family=\"DejaVu Sans\" font-size=\"%.2f\" fill=\"#203040\">", step * 1.6;
    for (l = 0; l < lines; l++) {
      printf "<tspan x=\"4\" y=\"%.2f\">", step * (l + 1);
      for (i = 0; i < 250; i++) printf "%s", (rand() < 0.18 ? " " : sprintf("%c", 97 + int(rand() * 26)));
      print "</tspan>" }
    print "</text>" }'
  echo "</svg>"
}
text_lines 100000 4 >"$work/text.svg"
text_lines 200000 4 >"$work/text2x.svg"

# 10 000 tspans of three characters, each placed at a point of its own.
{
  header
  awk -v size="$SIZE" 'BEGIN { srand(5); print "<text font-family=\"DejaVu Sans\" font-size=\"9\">";
    for (i = 0; i < 10000; i++)
      printf "<tspan x=\"%.1f\" y=\"%.1f\" fill=\"#%06x\">%c%c%c</tspan>\n", rand() * size, rand() * size,
        int(rand() * 16777215), 65 + int(rand() * 26), 97 + int(rand() * 26), 97 + int(rand() * 26);
    print "</text>" }'
  echo "</svg>"
} >"$work/tspans.svg"

# 10 000 characters along a spiral of 20 000 line segments.
{
  header
  awk -v size="$SIZE" 'BEGIN { srand(6); c = size / 2;
    printf "<defs><path id=\"spiral\" d=\"M %.1f %.1f", c, c;
    for (i = 1; i <= 20000; i++) { a = i * 0.01; r = 2 + i * 0.0245;
      printf " L %.2f %.2f", c + r * cos(a), c + r * sin(a) }
    print "\"/></defs>";
    printf "<text font-family=\"DejaVu Sans\" font-size=\"8\"><textPath xlink:href=\"#spiral\">";
    for (i = 0; i < 10000; i++) printf "%s", (rand() < 0.18 ? " " : sprintf("%c", 97 + int(rand() * 26)));
    print "</textPath></text>" }'
  echo "</svg>"
} >"$work/textpath.svg"

# run NAME OUT COMMAND...: the median seconds and the largest peak resident
# kilobytes of RUNS runs, as "seconds kilobytes".
measure() {
  local out="$1"
  shift
  local times=()
  local peak=0
  for _ in $(seq "$RUNS"); do
    rm -f "$out"
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
      echo "failed: $* ($(head -1 "$work/stderr"))" >&2
      echo "NaN 0"
      return
    }
    read -r seconds kilobytes <"$work/time"
    times+=("$seconds")
    [ "$kilobytes" -gt "$peak" ] && peak="$kilobytes"
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((RUNS + 1) / 2))p" | tr '\n' ' '
  echo "$peak"
}

printf '%-12s %10s %10s %10s %10s %8s  %s\n' file "ours s" "rsvg s" "ours MB" "rsvg MB" ratio agree
ours_total=0
theirs_total=0
left_out=()
declare -A ours_of theirs_of
for name in path clipped shapes nested text text2x tspans textpath; do
  svg="$work/$name.svg"
  read -r ours ours_kb < <(measure "$work/$name-ours.png" "$BUILD_DIR/bin/svgrender" "$svg" "$work/$name-ours.png" "$SIZE" "$SIZE")
  read -r theirs theirs_kb < <(measure "$work/$name-rsvg.png" rsvg-convert -w "$SIZE" -h "$SIZE" -o "$work/$name-rsvg.png" "$svg")
  agree="no"
  if share=$("$BUILD_DIR/bin/png_agree" "$work/$name-ours.png" "$work/$name-rsvg.png"); then
    agree="yes ($share % off)"
    ours_total=$(awk -v a="$ours_total" -v b="$ours" 'BEGIN { print a + b }')
    theirs_total=$(awk -v a="$theirs_total" -v b="$theirs" 'BEGIN { print a + b }')
  else
    agree="no ($share % off)"
    left_out+=("$name")
  fi
  ours_of[$name]="$ours"
  theirs_of[$name]="$theirs"
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  printf '%-12s %10s %10s %10.1f %10.1f %8s  %s\n' "$name" "$ours" "$theirs" \
    "$(awk -v k="$ours_kb" 'BEGIN { print k / 1024 }')" "$(awk -v k="$theirs_kb" 'BEGIN { print k / 1024 }')" "$ratio" "$agree"
done
total=$(awk -v a="$ours_total" -v b="$theirs_total" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
echo "total ratio (ours / rsvg, agreeing files): $total   (target: 0.5 at most)"
if [ "${#left_out[@]}" -gt 0 ]; then
  echo "left out (pictures disagree): ${left_out[*]}"
fi
text_ours=0
text_theirs=0
for name in text tspans textpath; do
  text_ours=$(awk -v a="$text_ours" -v b="${ours_of[$name]}" 'BEGIN { print a + b }')
  text_theirs=$(awk -v a="$text_theirs" -v b="${theirs_of[$name]}" 'BEGIN { print a + b }')
done
echo "text ratio (ours / rsvg: text, tspans, textpath): $(awk -v a="$text_ours" -v b="$text_theirs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')   (target: 1 at most)"
echo "text growth (ours, 200 000 / 100 000 characters): $(awk -v a="${ours_of[text2x]}" -v b="${ours_of[text]}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')   (target: 2 at most)"
