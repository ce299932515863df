#!/usr/bin/env bash
# Filtered documents rendered at 1000 x 1000 by our svgrender and by
# rsvg-convert (librsvg) in one run, in families: 1 000 small floods, one
# flood over the whole view, floods at their own resolution (filterRes),
# a filter region ten million units wide, erosion and dilation at radius
# 1, 10, 100 and 1 000, convolution at orders 3, 5 and 9, displacement by
# a turbulence map, turbulence at 1, 4 and 7 octaves with and without
# stitching, each colour-matrix type, each transfer type, the five blend
# modes, the six composite operators, a four-node merge, blurs at
# deviations 1, 1.9, 2, 5, 20 and 100, an offset, a tile, a drop
# shadow, and lighting, feImage and masks (family "lightmask"); every
# document also moved half off the view. Prints per file
# the median time of 3 runs and the peak memory of each, the ratio ours /
# theirs, the ratio of each family's summed times, and how our time at
# radius 1 000 compares with radius 1 (target: 1.5 at most, so that a huge
# radius is no outlier). A run stopped after 120 s counts as 120 s.
# Target: 0.5 at most for every family.
# Usage: bash bench/filter-bench.sh   (installs librsvg2-bin and time);
# FAMILIES="lightmask blur" bash bench/filter-bench.sh measures only those.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/release}"
RUNS="${RUNS:-3}"
SIZE=1000
LIMIT=120

source bench/bench-packages.sh
install_missing_packages librsvg2-bin time

# The test command shares this build and runs its tests; keep them in it.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target svgrender >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# document NAME SHIFT BODY...: a 1000 x 1000 document whose content is
# moved SHIFT units right and down (half the view moves half of it off).
document() {
  local name="$1" shift_by="$2"
  shift 2
  {
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$SIZE\" height=\"$SIZE\" viewBox=\"0 0 $SIZE $SIZE\">"
    echo "<g transform=\"translate($shift_by $shift_by)\">"
    cat
    echo "</g></svg>"
  } >"$work/$name.svg"
}

# Family "floods": 1 000 small shapes, each through a flood of its own colour.
for half in 0 500; do
  awk -v size="$SIZE" 'BEGIN { srand(4); print "<defs>";
    for (i = 0; i < 1000; i++)
      printf "<filter id=\"f%d\"><feFlood flood-color=\"#%06x\" flood-opacity=\"0.8\"/></filter>\n", i, int(rand() * 16777215);
    print "</defs>";
    for (i = 0; i < 1000; i++)
      printf "<rect x=\"%d\" y=\"%d\" width=\"20\" height=\"15\" filter=\"url(#f%d)\"/>\n", int(rand() * (size - 30)), int(rand() * (size - 30)), i }' |
    document "floods-$half" "$half"
done

# Family "full": one flood over the whole view.
for half in 0 500; do
  echo '<filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" width="1000" height="1000">
<feFlood flood-color="#3060a0" flood-opacity="0.7"/></filter>
<rect width="10" height="10" filter="url(#f)"/>' | document "full-$half" "$half"
done

# Family "filterres": the full-view flood at 50 x 50 and at 2000 x 2000
# filter pixels.
for res in 50 2000; do
  for half in 0 500; do
    echo "<filter id=\"f\" filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"1000\" height=\"1000\" filterRes=\"$res $res\">
<feFlood flood-color=\"#a03060\" width=\"700\" height=\"700\"/></filter>
<rect width=\"10\" height=\"10\" filter=\"url(#f)\"/>" | document "res$res-$half" "$half"
  done
done

# Family "wide": a region ten million units wide, centred on the view.
for half in 0 500; do
  echo '<filter id="f" filterUnits="userSpaceOnUse" x="-5000000" y="0" width="10000000" height="1000">
<feFlood flood-color="#30a060"/></filter>
<rect width="10" height="10" filter="url(#f)"/>' | document "wide-$half" "$half"
done

# The content the neighbourhood primitives work on: 300 rectangles of
# random colours over the view.
shapes() {
  awk -v size="$SIZE" 'BEGIN { srand(5);
    for (i = 0; i < 300; i++)
      printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n", int(rand() * (size - 60)), int(rand() * (size - 60)), 10 + int(rand() * 50), 10 + int(rand() * 50), int(rand() * 16777215) }'
}
# filtered NAME PRIMITIVES: the shapes through a filter over the whole
# view, also moved half off it.
filtered() {
  local name="$1" primitives="$2"
  for half in 0 500; do
    {
      echo "<filter id=\"f\" filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"1000\" height=\"1000\">$primitives</filter>"
      echo "<g filter=\"url(#f)\">"
      shapes
      echo "</g>"
    } | document "$name-$half" "$half"
  done
}

# Family "morphology": erosion and dilation at four radii.
for op in erode dilate; do
  for radius in 1 10 100 1000; do
    filtered "$op$radius" "<feMorphology operator=\"$op\" radius=\"$radius\"/>"
  done
done

# Family "convolve": kernels of ones at orders 3, 5 and 9.
for order in 3 5 9; do
  ones=$(awk -v n="$order" 'BEGIN { for (i = 0; i < n * n; i++) printf "%s1", (i ? " " : "") }')
  filtered "order$order" "<feConvolveMatrix order=\"$order\" kernelMatrix=\"$ones\"/>"
done

# Family "displace": the shapes moved by a turbulence map.
filtered displace '<feTurbulence baseFrequency="0.02" numOctaves="2" result="map"/><feDisplacementMap in="SourceGraphic" in2="map" scale="40" xChannelSelector="R" yChannelSelector="G"/>'

# Family "turbulence": 1, 4 and 7 octaves, with and without stitching.
for octaves in 1 4 7; do
  for stitch in noStitch stitch; do
    filtered "turb$octaves$stitch" "<feTurbulence baseFrequency=\"0.01\" numOctaves=\"$octaves\" stitchTiles=\"$stitch\"/>"
  done
done

# Over a translucent backdrop for the primitives of two inputs.
backdrop='<feFlood flood-color="#4080c0" flood-opacity="0.6" result="b"/>'

# Family "matrix": each colour-matrix type.
filtered matrix '<feColorMatrix type="matrix" values="0.5 0.3 0.2 0 0.1 0.2 0.6 0.2 0 0 0.1 0.1 0.8 0 0.05 0 0 0 0.9 0"/>'
filtered saturate '<feColorMatrix type="saturate" values="0.3"/>'
filtered hue '<feColorMatrix type="hueRotate" values="120"/>'
filtered luminance '<feColorMatrix type="luminanceToAlpha"/>'

# Family "transfer": each transfer type, on all four channels.
filtered identity '<feComponentTransfer><feFuncR type="identity"/><feFuncA type="identity"/></feComponentTransfer>'
filtered table '<feComponentTransfer><feFuncR type="table" tableValues="0 0.8 0.3 1"/><feFuncG type="table" tableValues="1 0"/><feFuncB type="table" tableValues="0.2 0.9"/><feFuncA type="table" tableValues="0 1"/></feComponentTransfer>'
filtered discrete '<feComponentTransfer><feFuncR type="discrete" tableValues="0 0.5 1"/><feFuncG type="discrete" tableValues="0.2 0.8"/><feFuncB type="discrete" tableValues="0 0.3 0.6 1"/><feFuncA type="discrete" tableValues="0 1"/></feComponentTransfer>'
filtered linear '<feComponentTransfer><feFuncR type="linear" slope="0.5" intercept="0.25"/><feFuncG type="linear" slope="1.5"/><feFuncB type="linear" slope="-1" intercept="1"/><feFuncA type="linear" slope="0.8"/></feComponentTransfer>'
filtered gamma '<feComponentTransfer><feFuncR type="gamma" amplitude="1" exponent="0.5"/><feFuncG type="gamma" amplitude="0.8" exponent="2" offset="0.1"/><feFuncB type="gamma" amplitude="1" exponent="3"/><feFuncA type="gamma" amplitude="1" exponent="0.7"/></feComponentTransfer>'

# Family "blend": the five modes over the backdrop.
for mode in normal multiply screen darken lighten; do
  filtered "blend$mode" "$backdrop<feBlend in=\"SourceGraphic\" in2=\"b\" mode=\"$mode\"/>"
done

# Family "composite": the six operators onto the backdrop.
for op in over in out atop xor; do
  filtered "composite$op" "$backdrop<feComposite in=\"SourceGraphic\" in2=\"b\" operator=\"$op\"/>"
done
filtered compositearithmetic "$backdrop<feComposite in=\"SourceGraphic\" in2=\"b\" operator=\"arithmetic\" k1=\"0.5\" k2=\"0.5\" k3=\"0.5\" k4=\"0.1\"/>"

# Family "merge": four nodes.
filtered merge "$backdrop<feColorMatrix in=\"SourceGraphic\" type=\"hueRotate\" values=\"90\" result=\"h\"/><feMerge><feMergeNode in=\"b\"/><feMergeNode in=\"SourceAlpha\"/><feMergeNode in=\"h\"/><feMergeNode in=\"SourceGraphic\"/></feMerge>"

# Family "blur": deviations on both sides of the true kernel's limit (2)
# and far beyond it.
for sigma in 1 1.9 2 5 20 100; do
  filtered "blur$sigma" "<feGaussianBlur stdDeviation=\"$sigma\"/>"
done

# Family "offset": a move of 40 by 25.
filtered offset '<feOffset dx="40" dy="25"/>'

# Family "tile": a 100 x 100 piece repeated over the view.
filtered tile '<feOffset x="200" y="200" width="100" height="100" result="t"/><feTile in="t"/>'

# Family "shadow": a drop shadow, its alpha blurred, moved and merged under
# the shapes.
filtered shadow '<feGaussianBlur in="SourceAlpha" stdDeviation="4"/><feOffset dx="6" dy="6" result="s"/><feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge>'

# Family "lightmask": diffuse and specular lighting with a distant, a
# point and a spot light (every light attribute set, the cone below 90
# degrees) over the shapes' alpha blurred into a bump; feImage drawing a
# fragment (the shapes) and a data: PNG; 1 000 masked shapes, through one
# mask in bounding-box units and through one over the whole view.
bump='<feGaussianBlur in="SourceAlpha" stdDeviation="8" result="bump"/>'
distant='<feDistantLight azimuth="45" elevation="35"/>'
point='<fePointLight x="300" y="300" z="150"/>'
spot='<feSpotLight x="100" y="100" z="300" pointsAtX="500" pointsAtY="500" pointsAtZ="0" specularExponent="4" limitingConeAngle="40"/>'
for light in distant point spot; do
  filtered "diffuse$light" "$bump<feDiffuseLighting in=\"bump\" surfaceScale=\"5\" diffuseConstant=\"1.2\" lighting-color=\"#ffe0c0\">${!light}</feDiffuseLighting>"
  filtered "specular$light" "$bump<feSpecularLighting in=\"bump\" surfaceScale=\"5\" specularConstant=\"1.5\" specularExponent=\"20\" lighting-color=\"#c0e0ff\">${!light}</feSpecularLighting>"
done
for half in 0 500; do
  {
    echo '<defs><g id="art">'
    shapes
    echo '</g></defs>'
    echo '<filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" width="1000" height="1000"><feImage xlink:href="#art"/></filter>'
    echo '<rect width="10" height="10" filter="url(#f)"/>'
  } | document "imagefragment-$half" "$half"
done
png=$(python3 -c '
import base64, struct, zlib
w = h = 200
rows = b"".join(b"\0" + bytes(v for x in range(w) for v in (x, y, (x + y) // 2)) for y in range(h))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
print(base64.b64encode(data).decode())')
for half in 0 500; do
  echo "<filter id=\"f\" filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"1000\" height=\"1000\"><feImage x=\"100\" y=\"100\" width=\"800\" height=\"800\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,$png\"/></filter>
<rect width=\"10\" height=\"10\" filter=\"url(#f)\"/>" | document "imagepng-$half" "$half"
done
for half in 0 500; do
  awk -v size="$SIZE" 'BEGIN { srand(6);
    print "<defs><mask id=\"m\" maskContentUnits=\"objectBoundingBox\"><circle cx=\".5\" cy=\".5\" r=\".5\" fill=\"white\"/></mask></defs>";
    for (i = 0; i < 1000; i++)
      printf "<rect x=\"%d\" y=\"%d\" width=\"40\" height=\"30\" fill=\"#%06x\" mask=\"url(#m)\"/>\n", int(rand() * (size - 40)), int(rand() * (size - 30)), int(rand() * 16777215) }' |
    document "masks-$half" "$half"
  awk -v size="$SIZE" 'BEGIN { srand(7);
    print "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"white\"/><stop offset=\"1\" stop-color=\"black\"/></linearGradient>";
    print "<mask id=\"m\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"1000\" height=\"1000\"><rect width=\"1000\" height=\"1000\" fill=\"url(#g)\"/></mask></defs>";
    for (i = 0; i < 1000; i++)
      printf "<rect x=\"%d\" y=\"%d\" width=\"40\" height=\"30\" fill=\"#%06x\" mask=\"url(#m)\"/>\n", int(rand() * (size - 40)), int(rand() * (size - 30)), int(rand() * 16777215) }' |
    document "masksview-$half" "$half"
done

# Family "hostile": filters whose work passes the bound, or once did.
for order in 100 1000; do
  ones=$(awk -v n="$order" 'BEGIN { for (i = 0; i < n * n; i++) printf "%s1", (i ? " " : "") }')
  filtered "hostileorder$order" "<feConvolveMatrix order=\"$order\" kernelMatrix=\"$ones\"/>"
done
filtered hostilemerge40 "$(awk 'BEGIN { printf "<feOffset result=\"r0\"/><feMerge result=\"r1\"><feMergeNode in=\"r0\"/></feMerge>";
  for (i = 2; i <= 40; i++)
    printf "<feMerge result=\"r%d\"><feMergeNode in=\"r%d\"/><feMergeNode in=\"r%d\"/></feMerge>", i, i - 2, i - 1 }')"
filtered hostileblur1000 "$(awk 'BEGIN { for (i = 0; i < 1000; i++) printf "<feGaussianBlur stdDeviation=\"2\"/>" }')"

declare -A members=(
  [floods]="floods" [full]="full" [res50]="res50" [res2000]="res2000" [wide]="wide"
  [morphology]="erode1 erode10 erode100 erode1000 dilate1 dilate10 dilate100 dilate1000"
  [convolve]="order3 order5 order9"
  [displace]="displace"
  [turbulence]="turb1noStitch turb1stitch turb4noStitch turb4stitch turb7noStitch turb7stitch"
  [matrix]="matrix saturate hue luminance"
  [transfer]="identity table discrete linear gamma"
  [blend]="blendnormal blendmultiply blendscreen blenddarken blendlighten"
  [composite]="compositeover compositein compositeout compositeatop compositexor compositearithmetic"
  [merge]="merge"
  [blur]="blur1 blur1.9 blur2 blur5 blur20 blur100"
  [offset]="offset" [tile]="tile" [shadow]="shadow"
  [lightmask]="diffusedistant diffusepoint diffusespot speculardistant specularpoint specularspot imagefragment imagepng masks masksview"
  [hostile]="hostileorder100 hostileorder1000 hostilemerge40 hostileblur1000"
)
families=(floods full res50 res2000 wide morphology convolve displace turbulence matrix transfer blend
  composite merge blur offset tile shadow lightmask hostile)
# FAMILIES="lightmask blur" measures only those.
if [ -n "${FAMILIES:-}" ]; then
  read -r -a families <<<"$FAMILIES"
fi

# measure OUT COMMAND...: the median seconds and the largest peak resident
# kilobytes of RUNS runs, as "seconds kilobytes"; a run stopped at the
# limit counts as the limit.
measure() {
  local out="$1"
  shift
  local times=()
  local peak=0
  for _ in $(seq "$RUNS"); do
    rm -f "$out"
    local status=0
    /usr/bin/time -f "%e %M" -o "$work/time" timeout "$LIMIT" "$@" >/dev/null 2>"$work/stderr" || status=$?
    if [ "$status" -eq 124 ]; then
      times+=("$LIMIT")
      continue
    elif [ "$status" -ne 0 ]; then
      echo "failed: $* ($(head -1 "$work/stderr"))" >&2
      echo "NaN 0"
      return
    fi
    read -r seconds kilobytes < <(tail -1 "$work/time")
    times+=("$seconds")
    [ "$kilobytes" -gt "$peak" ] && peak="$kilobytes"
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((RUNS + 1) / 2))p" | tr '\n' ' '
  echo "$peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
megabytes() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

printf '%-20s %10s %10s %10s %10s %8s\n' file "ours s" "rsvg s" "ours MB" "rsvg MB" ratio
summary=()
declare -A ours_time=()
for family in "${families[@]}"; do
  if [ "$family" = hostile ]; then
    continue
  fi
  ours_sum=0
  theirs_sum=0
  for member in ${members[$family]}; do
    for half in 0 500; do
      name="$member-$half"
      svg="$work/$name.svg"
      read -r ours ours_kb < <(measure "$work/$name-ours.png" "$BUILD_DIR/bin/svgrender" "$svg" "$work/$name-ours.png" "$SIZE" "$SIZE")
      read -r theirs theirs_kb < <(measure "$work/$name-rsvg.png" rsvg-convert -w "$SIZE" -h "$SIZE" -o "$work/$name-rsvg.png" "$svg")
      ours_time[$name]="$ours"
      ours_sum=$(awk -v a="$ours_sum" -v b="$ours" 'BEGIN { print a + b }')
      theirs_sum=$(awk -v a="$theirs_sum" -v b="$theirs" 'BEGIN { print a + b }')
      printf '%-20s %10s %10s %10s %10s %8s\n' "$name" "$ours" "$theirs" "$(megabytes "$ours_kb")" \
        "$(megabytes "$theirs_kb")" "$(ratio "$ours" "$theirs")"
    done
  done
  summary+=("$(printf '%-10s ours %7.2f s  rsvg %7.2f s  ratio %s' "$family" "$ours_sum" "$theirs_sum" "$(ratio "$ours_sum" "$theirs_sum")")")
done
echo "families (ours / rsvg, target 0.5 at most):"
printf '  %s\n' "${summary[@]}"
# The comparisons within a family, when it was measured.
if [ -n "${ours_time[erode1-0]:-}" ]; then
  echo "radius 1000 / radius 1, ours (target 1.5 at most):"
  for op in erode dilate; do
    for half in 0 500; do
      printf '  %-8s %s\n' "$op-$half" "$(ratio "${ours_time[$op"1000-$half"]}" "${ours_time[$op"1-$half"]}")"
    done
  done
fi
if [ -n "${ours_time[blur5-0]:-}" ]; then
  echo "blur at deviation 100 / deviation 5, ours (target 1.5 at most):"
  for half in 0 500; do
    printf '  %-8s %s\n' "blur-$half" "$(ratio "${ours_time[blur100-$half]}" "${ours_time[blur5-$half]}")"
  done
fi

# Family "hostile": ours only, beside the bound; "line" is what svgrender
# said on stderr (a refused filter says so).
for family in "${families[@]}"; do
  [ "$family" = hostile ] || continue
  echo "hostile filters, ours (bound: 10 s and 1024 MB, or refused with a line):"
  printf '  %-22s %8s %9s  %s\n' file seconds MB line
  for member in ${members[hostile]}; do
    for half in 0 500; do
      name="$member-$half"
      read -r ours ours_kb < <(measure "$work/$name-ours.png" "$BUILD_DIR/bin/svgrender" "$work/$name.svg" "$work/$name-ours.png" "$SIZE" "$SIZE")
      line=$(head -c 100 "$work/stderr" | head -1)
      printf '  %-22s %8s %9s  %s\n' "$name" "$ours" "$(megabytes "$ours_kb")" "${line:--}"
    done
  done
done
