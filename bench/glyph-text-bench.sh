#!/usr/bin/env bash
# Hostile SVG-font and text documents rendered by svgrender at 1000 x 1000,
# each timed once with its peak memory printed beside the bound a user may
# expect (10 s and 1 GB; 2 s for the missing-glyph and wide-stroke cases):
# a missing glyph whose content is text 250 spans deep, shown for 1,000
# characters; 40 glyphs of 20,000 segments stroked 1,000 units wide, and
# at width 1; 400 characters of a glyph of 3,000 segments, each at a new
# sub-pixel phase, stroked 100 wide and 1 wide, the glyph stroked 100 wide
# at 500 sizes and as 400 path elements; 30,000 characters of a glyph far
# under a pixel; the missing glyph's nested text again at font-size 4;
# a glyph of a million segments for 10 and for 200
# characters; a font file that is no font (its stderr line is shown); the
# five-level entity expansion in a text element; a million characters of
# text at 200 x 200; a text node of 10 MB (drawn in part: its line is
# shown); and two compressed documents refused while parsing: a comment
# that decompresses to 1 GB and 100 million elements. A case drawn at
# another size names it after its bound. A run stopped after 120 s counts
# as 120 s.
# Usage: bash bench/glyph-text-bench.sh   (installs time)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/release}"
LIMIT=120

source bench/bench-packages.sh
install_missing_packages time

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target svgrender >/dev/null
tool="$BUILD_DIR/bin/svgrender"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]

def zigzag(n):
    # n tiny segments filling a 1000-unit em, rows of 1,000.
    rows = max(1, n // 1000)
    points = ["M0 0"]
    for i in range(n):
        points.append("L%.1f %.1f" % ((i % 1000) * 0.9, (i // 1000) * (900.0 / rows) + (i % 2) * 3))
    return " ".join(points) + "Z"

def font_document(name, glyph, text, size, paint, missing=""):
    with open("%s/%s.svg" % (work, name), "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">'
                  '<defs><font horiz-adv-x="1000"><font-face font-family="G" units-per-em="1000" '
                  'ascent="900" descent="100"/><missing-glyph horiz-adv-x="1000">%s</missing-glyph>'
                  '<glyph unicode="a" d="%s"/></font></defs>'
                  '<text x="10" y="100" font-family="G" font-size="%g" %s>%s</text></svg>'
                  % (missing, glyph, size, paint, text))

wide = zigzag(20000)
font_document("stroke_wide", wide, "a" * 40, 20, 'fill="none" stroke="black" stroke-width="1000"')
font_document("stroke_thin", wide, "a" * 40, 20, 'fill="none" stroke="black" stroke-width="1"')
million = zigzag(1000000)
font_document("million_10", million, "a" * 10, 40, "")
font_document("million_200", million, "a" * 200, 5, "")
nested = "<tspan>" * 250 + "m" + "</tspan>" * 250
font_document("missing_nested", "M0 0H1000V1000H0z", "b" * 1000, 10, "",
              '<text font-family="G" font-size="100">%s</text>' % nested)
font_document("missing_nested_4", "M0 0H1000V1000H0z", "b" * 1000, 4, "",
              '<text font-family="G" font-size="100">%s</text>' % nested)

# A glyph of 3,000 segments along a line whose every character sits at a
# new sub-pixel phase, stroked 100 wide and 1 wide; the same at 500 sizes,
# and as 400 path elements; and 30,000 characters of a glyph far under a
# pixel.
glyph3000 = zigzag(3000)
font_document("glyph3000_wide", glyph3000, "a" * 400, 2.37, 'fill="none" stroke="black" stroke-width="100"')
font_document("glyph3000_thin", glyph3000, "a" * 400, 2.37, 'fill="none" stroke="black" stroke-width="1"')
sizes = "".join('<text x="%g" y="%g" font-family="G" font-size="%g" fill="none" stroke="black" '
                'stroke-width="100">a</text>' % (10 + (i % 25) * 39, 30 + (i // 25) * 48, 10 + i * 0.05)
                for i in range(500))
with open("%s/glyph3000_sizes.svg" % work, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">'
              '<defs><font horiz-adv-x="1000"><font-face font-family="G" units-per-em="1000" '
              'ascent="900" descent="100"/><glyph unicode="a" d="%s"/></font></defs>%s</svg>' % (glyph3000, sizes))
with open("%s/path3000_wide.svg" % work, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">')
    for i in range(400):
        out.write('<path transform="translate(%g 300) scale(0.00237 -0.00237)" d="%s" fill="none" '
                  'stroke="black" stroke-width="%g"/>' % (10.3 + i * 2.37, glyph3000, 100 / 0.00237))
    out.write('</svg>')
square = ["M0 0"]
for edge in range(4):
    for i in range(1, 751):
        along = i * 1000 // 750
        square.append("L%d %d" % ([along, 1000, 1000 - along, 0][edge], [0, along, 1000, 1000 - along][edge]))
font_document("tiny_30000", " ".join(square) + "z", "a" * 30000, 0.0331, "")

with open("%s/broken.otf" % work, "wb") as out:
    out.write(b"OTTO" + b"\0" * 1000)
with open("%s/broken_font.svg" % work, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">'
              '<style type="text/css">@font-face { font-family: "Web"; src: url(broken.otf); }</style>'
              '<text x="10" y="100" font-size="40" font-family="Web, serif">Hello</text></svg>')

levels = ['<!ENTITY a "lol">']
for previous, level in zip("abcde", "bcdef"):
    levels.append('<!ENTITY %s "%s">' % (level, ("&%s;" % previous) * 10))
text = ("abcdefghij " * 100000)[:1000000]
with open("%s/million_chars.svg" % work, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">'
              '<text y="20">%s</text></svg>' % text)
with open("%s/text_node_10mb.svg" % work, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">'
              '<text y="20">%s</text></svg>' % ("abcdefghi " * 1000000))

import gzip
with gzip.open("%s/comment_1gb.svgz" % work, "wb", compresslevel=9) as out:
    out.write(b'<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><!--')
    block = b"x" * (1 << 20)
    for _ in range(1024):
        out.write(block)
    out.write(b"--></svg>")
with gzip.open("%s/elements_100m.svgz" % work, "wb", compresslevel=9) as out:
    out.write(b'<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">')
    block = b"<g/>" * (1 << 20)
    for _ in range(100000000 // (1 << 20) + 1):
        out.write(block)
    out.write(b"</svg>")

with open("%s/entity_laughs_5.svg" % work, "w") as out:
    out.write('<?xml version="1.0"?><!DOCTYPE svg [%s]>'
              '<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">'
              '<text y="20">&f;</text></svg>' % "".join(levels))
PY

printf '%-20s %9s %9s   %s\n' case seconds "peak MB" bound
for case in missing_nested:2 missing_nested_4:2 stroke_wide:2 stroke_thin:10 glyph3000_wide:10 \
            glyph3000_thin:10 glyph3000_sizes:10 path3000_wide:10 tiny_30000:10 million_10:10 million_200:10 \
            broken_font:10 entity_laughs_5:10 million_chars.svg@200:10 text_node_10mb:10 \
            text_node_10mb.svg@200:10 comment_1gb.svgz:10 elements_100m.svgz:10; do
  name="${case%%:*}"
  bound="${case##*:}"
  size=1000
  if [ "${name#*@}" != "$name" ]; then
    size="${name#*@}"
    name="${name%@*}"
  fi
  file="$name"
  [ "${file%.svg*}" = "$file" ] && file="$file.svg"
  name="${file%.svg*}"
  [ "$size" = 1000 ] || name="$name@$size"
  if timeout "$LIMIT" /usr/bin/time -f "%e %M" -o "$work/time" "$tool" "$work/$file" \
      "$work/$name.png" "$size" "$size" 2>"$work/err"; then
    read -r seconds kilobytes <"$work/time"
  else
    seconds="$LIMIT" kilobytes=0
    [ -s "$work/time" ] && read -r seconds kilobytes < <(tail -n1 "$work/time")
  fi
  printf '%-20s %9s %9d   %s s, 1024 MB\n' "$name" "$seconds" $((kilobytes / 1024)) "$bound"
  grep -v "^Command" "$work/err" | sed 's/^/    /' || true
done
