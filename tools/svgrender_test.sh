#!/usr/bin/env bash
# The command-line renderer: a document drawn to the rows its viewBox
# gives, and every failure with its status, one line on stderr naming the
# input, nothing on stdout and no output file.
# usage: svgrender_test.sh SVGRENDER TESTDATA
set -u
tool="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

check() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A pixel of the PNG as "r,g,b,a".
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/^[^(]*(\([^)]*\)).*/\1/p' | tr -d ' '
}

# viewBox 0 0 100 50 in 200 x 200, xMidYMid meet: scale 2, moved down 50.
if "$tool" "$data/viewbox.svg" "$work/v.png" 200 200 >"$work/out" 2>"$work/err"; then
  [ -s "$work/out" ] && check "stdout not empty"
  [ -s "$work/err" ] && check "stderr not empty: $(cat "$work/err")"
  for row in 0 49 150 199; do
    [ "$(pixel "$work/v.png" 100 "$row")" = "0,0,0,0" ] || check "row $row is not transparent"
  done
  for row in 50 100 149; do
    [ "$(pixel "$work/v.png" 100 "$row")" = "255,0,0,255" ] || check "row $row is not red"
  done
  [ "$(pixel "$work/v.png" 0 50)" = "255,0,0,255" ] || check "the rect does not reach the left edge"
  # The picture gets the permissions of any new file, not the temporary's.
  (umask 022 && "$tool" "$data/viewbox.svg" "$work/m.png" 10 10)
  [ "$(stat -c %a "$work/m.png")" = "644" ] || check "the picture's mode is $(stat -c %a "$work/m.png"), not 644"
else
  check "rendering the viewBox document failed: $(cat "$work/err")"
fi

# Content nested deeper than drawing goes is left out: the picture is
# written, the status is 0 and one stderr line says what is missing.
{
  printf '<svg xmlns="http://www.w3.org/2000/svg">'
  for _ in $(seq 300); do printf '<g>'; done
  printf '<rect width="10" height="10"/>'
  for _ in $(seq 300); do printf '</g>'; done
  printf '</svg>'
} >"$work/deep.svg"
"$tool" "$work/deep.svg" "$work/d.png" 10 10 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the deep document gave status $status"
[ -s "$work/d.png" ] || check "the deep document wrote no picture"
[ -s "$work/out" ] && check "the deep document wrote to stdout"
[ "$(wc -l <"$work/err")" = 1 ] || check "the deep document did not give one stderr line: $(cat "$work/err")"
grep -q "deep.svg: .*nested .*not drawn" "$work/err" || check "the deep document's line: $(cat "$work/err")"

# Two masks whose content names the other: a cycle, cut without a word
# (it is no limit), and the picture is written.
printf '%s' '<svg xmlns="http://www.w3.org/2000/svg"><mask id="a"><rect width="10" height="10" fill="white" mask="url(#b)"/></mask><mask id="b"><rect width="10" height="10" fill="white" mask="url(#a)"/></mask><rect width="10" height="10" mask="url(#a)"/></svg>' >"$work/cycle.svg"
"$tool" "$work/cycle.svg" "$work/c.png" 10 10 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the mask cycle gave status $status"
[ -s "$work/c.png" ] || check "the mask cycle wrote no picture"
[ -s "$work/err" ] && check "the mask cycle wrote to stderr: $(cat "$work/err")"

# expect STATUS ARGS...: the status, one stderr line naming IN, no stdout,
# no output file.
expect() {
  local status="$1"
  shift
  rm -f "$work"/o.png*
  "$tool" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" = "$status" ] || check "$* gave status $got, not $status"
  [ -s "$work/out" ] && check "$* wrote to stdout"
  [ "$(wc -l <"$work/err")" = 1 ] || check "$* did not write one stderr line: $(cat "$work/err")"
  compgen -G "$work/o.png*" >/dev/null && check "$* left an output file"
  return 0
}

expect 2 "$work/missing.svg" "$work/o.png" 10 10
grep -q "missing.svg" "$work/err" || check "the missing file is not named"
expect 2 "$data/not-xml.svg" "$work/o.png" 10 10
grep -q "3" "$work/err" || check "the parse error gives no line"
expect 2 "$data/not-svg.svg" "$work/o.png" 10 10
expect 1 "$data/viewbox.svg" "$work/o.png" abc 10
expect 1 "$data/viewbox.svg" "$work/o.png" 0 10
expect 1 "$data/viewbox.svg" "$work/o.png" 10 40000
expect 1 "$data/viewbox.svg" "$work/o.png" 32767 32767
expect 1 "$data/viewbox.svg" "$work/o.png" 10
expect 1 "$data/viewbox.svg" "$work/o.png" " 50" 10
expect 1 "$data/viewbox.svg" "$work/o.png" 10 " 50"
: >"$work/empty.svg"
expect 2 "$work/empty.svg" "$work/o.png" 10 10
grep -q "empty" "$work/err" || check "an empty file is not called empty: $(cat "$work/err")"

# OUT naming IN itself, however spelt, is refused and IN is left alone.
cp "$data/viewbox.svg" "$work/same.svg"
ln "$work/same.svg" "$work/hard-link.svg"
for out in "$work/same.svg" "$work/./same.svg" "$work/hard-link.svg"; do
  "$tool" "$work/same.svg" "$out" 10 10 >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" = 1 ] || check "OUT $out, the same file as IN, gave status $got, not 1"
  [ "$(wc -l <"$work/err")" = 1 ] || check "OUT $out did not give one stderr line"
  cmp -s "$data/viewbox.svg" "$work/same.svg" || check "OUT $out replaced IN"
  compgen -G "$work/same.svg.*" >/dev/null && check "OUT $out left a temporary file"
done

# A parse error names its reason, also one from an entity expansion.
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE svg ['
  echo '<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">'
  previous=a
  for level in b c d e f g h i; do
    echo "<!ENTITY $level \"$(printf "&$previous;%.0s" 1 2 3 4 5 6 7 8 9 10)\">"
    previous=$level
  done
  echo ']>'
  echo '<svg xmlns="http://www.w3.org/2000/svg"><text>&i;</text></svg>'
} >"$work/laughs.svg"
expect 2 "$work/laughs.svg" "$work/o.png" 10 10
grep -q ": : " "$work/err" && check "the entity expansion's reason is empty: $(cat "$work/err")"
grep -q "entit" "$work/err" || check "the entity expansion is not named: $(cat "$work/err")"

# SIGTERM or SIGINT while the picture is written removes the temporary
# file. The signal is sent once the temporary file exists; whenever it
# lands, nothing but a whole picture may be left. Job control keeps
# SIGINT from being ignored in the background job.
set -m
for signal in TERM INT; do
  rm -f "$work"/big.png*
  "$tool" "$data/viewbox.svg" "$work/big.png" 6000 6000 >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && ! compgen -G "$work/big.png.*" >/dev/null; do sleep 0.01; done
  kill -"$signal" "$pid" 2>/dev/null
  wait "$pid"
  compgen -G "$work/big.png.*" >/dev/null && check "SIG$signal left the temporary file"
done
set +m
mkdir "$work/readonly"
chmod 555 "$work/readonly"
if [ ! -w "$work/readonly" ]; then
  rm -f "$work"/o.png*
  "$tool" "$data/viewbox.svg" "$work/readonly/o.png" 10 10 >"$work/out" 2>"$work/err"
  [ $? = 3 ] || check "an unwritable OUT did not give status 3"
  [ "$(wc -l <"$work/err")" = 1 ] || check "an unwritable OUT did not give one line"
  [ -n "$(ls -A "$work/readonly")" ] && check "an unwritable OUT left a file"
fi
expect 3 "$data/viewbox.svg" "$work/no-such-dir/o.png" 10 10

# Memory running out never yields a picture with parts missing. A path of
# 300,000 short steps is drawn with the address sanitizer refusing every
# block above a limit: whatever the limit, the tool draws the whole picture
# or fails (status 2 while parsing, 3 while drawing) and writes nothing. The
# limits below fail while parsing the path data, while drawing it, and not
# at all. A build without the sanitizer draws the whole picture each time.
awk 'BEGIN { srand(1); printf "<svg xmlns=\"http://www.w3.org/2000/svg\"><path fill=\"none\" stroke=\"black\" d=\"M30 30";
             for (i = 0; i < 300000; i++) printf " l%d %d", int(rand() * 5) - 2, int(rand() * 5) - 2;
             print "\"/></svg>" }' >"$work/steps.svg"
if "$tool" "$work/steps.svg" "$work/steps.png" 60 60 >/dev/null 2>&1; then
  for limit in 2 4 8; do
    rm -f "$work/limited.png"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:allocator_may_return_null=1:max_allocation_size_mb=$limit" \
      "$tool" "$work/steps.svg" "$work/limited.png" 60 60 >/dev/null 2>"$work/err"
    got=$?
    if [ "$got" = 0 ]; then
      cmp -s "$work/steps.png" "$work/limited.png" || check "blocks of at most $limit MB drew a different picture with status 0"
    elif [ "$got" = 2 ] || [ "$got" = 3 ]; then
      [ -e "$work/limited.png" ] && check "blocks of at most $limit MB failed with $got but wrote a picture"
      grep -q "memory" "$work/err" || check "blocks of at most $limit MB failed without naming memory: $(cat "$work/err")"
    else
      check "blocks of at most $limit MB gave status $got"
    fi
  done
else
  check "the path of 300,000 steps could not be drawn"
fi

# References: a PNG beside the document and a data: URL load; a file
# above the folder, an absolute path and a symbolic link out of the folder
# are refused and draw as missing, one stderr line each, status 0; so is
# a file over the size limit (112 MB, sparse), whose line says so.
mkdir -p "$work/site/images"
convert -size 4x4 xc:red "$work/site/images/red.png"
convert -size 4x4 xc:blue "$work/outside.png"
ln -s "$work/outside.png" "$work/site/images/link.png"
truncate -s 112M "$work/site/images/huge.png"
inline="data:image/png;base64,$(base64 -w0 "$work/site/images/red.png")"
cat >"$work/site/doc.svg" <<DOC
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="20">
<image x="0" width="10" height="10" xlink:href="images/red.png"/>
<image x="10" width="10" height="10" xlink:href="$inline"/>
<image x="20" width="10" height="10" xlink:href="../outside.png"/>
<image x="30" width="10" height="10" xlink:href="$work/outside.png"/>
<image y="10" width="10" height="10" xlink:href="images/link.png"/>
<image x="10" y="10" width="10" height="10" xlink:href="images/huge.png"/>
</svg>
DOC
"$tool" "$work/site/doc.svg" "$work/refs.png" 40 20 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the document with references gave status $status: $(cat "$work/err")"
[ -s "$work/out" ] && check "the document with references wrote to stdout"
[ "$(pixel "$work/refs.png" 5 5)" = "255,0,0,255" ] || check "the relative PNG was not drawn: $(pixel "$work/refs.png" 5 5)"
[ "$(pixel "$work/refs.png" 15 5)" = "255,0,0,255" ] || check "the data: PNG was not drawn"
for at in "25 5" "35 5" "5 15" "15 15"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$work/refs.png" $at)" = "0,0,0,0" ] || check "a refused reference was drawn at $at"
done
[ "$(wc -l <"$work/err")" = 4 ] || check "the refused references did not give four stderr lines: $(cat "$work/err")"
grep -q "cannot load images/huge.png: over the size limit of 64 MiB" "$work/err" ||
  check "the file over the size limit is not named as such: $(cat "$work/err")"
grep -q "doc.svg: cannot load ../outside.png" "$work/err" || check "../outside.png is not named: $(cat "$work/err")"
grep -q "cannot load $work/outside.png" "$work/err" || check "the absolute path is not named: $(cat "$work/err")"
grep -q "cannot load images/link.png" "$work/err" || check "the link out is not named: $(cat "$work/err")"

# The picture is the document at time 0 with every animation active then
# applied. Each case covers the probe pixel with red and animates it to
# lime: begun at 0 the lime shows, begun at 1s not yet.
lime="0,255,0,255"
red="255,0,0,255"
square='<rect width="20" height="20" fill="red"/>'
away='<rect x="-100" width="20" height="20" fill="#00ff00">'
while IFS='|' read -r name body; do
  for begin in 0s 1s; do
    printf '<svg xmlns="http://www.w3.org/2000/svg">%s</svg>' "${body//BEGIN/$begin}" >"$work/anim.svg"
    "$tool" "$work/anim.svg" "$work/anim.png" 20 20 >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 0 ] || check "$name begun at $begin gave status $status: $(cat "$work/err")"
    [ -s "$work/err" ] && check "$name begun at $begin wrote to stderr: $(cat "$work/err")"
    want="$lime"
    [ "$begin" = 1s ] && want="$red"
    got="$(pixel "$work/anim.png" 10 10)"
    [ "$got" = "$want" ] || check "$name begun at $begin drew $got, not $want"
  done
done <<CASES
set|<rect width="20" height="20" fill="red"><set attributeName="fill" to="#00ff00" begin="BEGIN"/></rect>
animate fill|<rect width="20" height="20" fill="red"><animate attributeName="fill" from="#00ff00" to="#00ff00" dur="10s" begin="BEGIN"/></rect>
animate x|$square$away<animate attributeName="x" from="0" to="0" dur="10s" begin="BEGIN"/></rect>
animateColor|<rect width="20" height="20" fill="red"><animateColor attributeName="fill" from="#00ff00" to="#00ff00" dur="10s" begin="BEGIN"/></rect>
animateTransform|$square$away<animateTransform attributeName="transform" type="translate" from="100 0" to="100 0" dur="10s" begin="BEGIN"/></rect>
animateMotion|$square$away<animateMotion from="100,0" to="100,0" dur="10s" begin="BEGIN"/></rect>
CASES

# The style sheet of an xml-stylesheet instruction loads from the folder
# (or a data: URL) before the picture is drawn; one outside the folder or
# missing is one stderr line, and the document draws without it.
mkdir -p "$work/site/style"
printf '.a { fill: #00ff00 }' >"$work/site/style/lime.css"
printf '.a { fill: #00ff00 }' >"$work/outside.css"
while IFS='|' read -r href want lines; do
  cat >"$work/site/styled.svg" <<DOC
<?xml-stylesheet type="text/css" href="$href"?>
<svg xmlns="http://www.w3.org/2000/svg"><rect class="a" width="20" height="20" fill="red"/></svg>
DOC
  "$tool" "$work/site/styled.svg" "$work/styled.png" 20 20 >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 0 ] || check "the style sheet $href gave status $status: $(cat "$work/err")"
  got="$(pixel "$work/styled.png" 10 10)"
  [ "$got" = "$want" ] || check "with the style sheet $href the rect is $got, not $want"
  [ "$(wc -l <"$work/err")" = "$lines" ] || check "the style sheet $href gave other than $lines stderr lines: $(cat "$work/err")"
  [ "$lines" = 0 ] || grep -q "styled.svg: cannot load $href" "$work/err" || check "$href is not named: $(cat "$work/err")"
done <<CASES
style/lime.css|$lime|0
data:text/css,.a%7Bfill:%2300ff00%7D|$lime|0
../outside.css|$red|1
style/missing.css|$red|1
CASES

# @import and references into another document of the folder load before
# the picture is drawn: each case draws lime at 5,5 only with its
# resource, and at 15,5 shows what the resource leaves clear there.
clear="0,0,0,0"
printf '@import url(more.css);' >"$work/site/style/import.css"
printf '.a { fill: #00ff00 }' >"$work/site/style/more.css"
cat >"$work/site/lib.svg" <<'DOC'
<svg xmlns="http://www.w3.org/2000/svg">
<rect id="square" width="20" height="20" fill="#00ff00"/>
<linearGradient id="lime"><stop offset="0" stop-color="#00ff00"/><stop offset="1" stop-color="#00ff00"/></linearGradient>
<filter id="flood" x="0" y="0" width="1" height="1"><feFlood flood-color="#00ff00"/></filter>
<clipPath id="left"><rect width="10" height="20"/></clipPath>
<mask id="white-left" maskUnits="userSpaceOnUse" x="0" y="0" width="20" height="20"><rect width="10" height="20" fill="white"/></mask>
<marker id="dot" markerUnits="userSpaceOnUse" markerWidth="20" markerHeight="20" refX="10" refY="10"><rect width="20" height="20" fill="#00ff00"/></marker>
</svg>
DOC
while IFS='|' read -r name body right; do
  printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">%s</svg>' "$body" >"$work/site/ref.svg"
  "$tool" "$work/site/ref.svg" "$work/ref.png" 20 20 >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 0 ] || check "$name gave status $status: $(cat "$work/err")"
  [ -s "$work/err" ] && check "$name wrote to stderr: $(cat "$work/err")"
  [ "$(pixel "$work/ref.png" 5 5)" = "$lime" ] || check "$name drew $(pixel "$work/ref.png" 5 5) at 5,5, not $lime"
  [ "$(pixel "$work/ref.png" 15 5)" = "$right" ] || check "$name drew $(pixel "$work/ref.png" 15 5) at 15,5, not $right"
done <<CASES
@import|<style type="text/css">@import url(style/import.css);</style><rect class="a" width="20" height="20" fill="red"/>|$lime
use|<use xlink:href="lib.svg#square"/>|$lime
fill|<rect width="20" height="20" fill="url(lib.svg#lime) red"/>|$lime
stroke|<rect x="10" y="10" width="1" height="1" fill="none" stroke-width="30" stroke="url(lib.svg#lime) red"/>|$lime
filter|<rect width="20" height="20" fill="red" filter="url(lib.svg#flood)"/>|$lime
clip-path|<rect width="20" height="20" fill="#00ff00" clip-path="url(lib.svg#left)"/>|$clear
mask|<rect width="20" height="20" fill="#00ff00" mask="url(lib.svg#white-left)"/>|$clear
marker|<path d="M10 10h0.01" marker-start="url(lib.svg#dot)"/>|$lime
CASES

# A reference outside the folder is refused with one line, however often
# it is made; a document referring back into the one that refers to it
# draws the rest of its element and ends.
cp "$work/site/lib.svg" "$work/outside.svg"
printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><use xlink:href="../outside.svg#square"/><rect width="1" height="1" fill="url(../outside.svg#lime)"/></svg>' >"$work/site/out-ref.svg"
"$tool" "$work/site/out-ref.svg" "$work/ref.png" 20 20 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the reference outside gave status $status"
[ "$(pixel "$work/ref.png" 5 5)" = "$clear" ] || check "the reference outside the folder was drawn"
[ "$(wc -l <"$work/err")" = 1 ] || check "the reference outside did not give one stderr line: $(cat "$work/err")"
grep -q "out-ref.svg: cannot load .*outside.svg" "$work/err" || check "the reference outside is not named: $(cat "$work/err")"
printf 'not XML' >"$work/site/text.svg"
printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><use xlink:href="text.svg#square"/><use xlink:href="text.svg#other"/></svg>' >"$work/site/text-ref.svg"
"$tool" "$work/site/text-ref.svg" "$work/ref.png" 20 20 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the reference into a text file gave status $status"
[ "$(wc -l <"$work/err")" = 1 ] || check "the reference into a text file did not give one stderr line: $(cat "$work/err")"
grep -q "text-ref.svg: references into .*text.svg find nothing" "$work/err" || check "the text file is not named: $(cat "$work/err")"
cat >"$work/site/cycle-a.svg" <<'DOC'
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
<g id="y"><rect x="10" width="10" height="20" fill="red"/><use xlink:href="cycle-b.svg#x"/></g>
</svg>
DOC
cat >"$work/site/cycle-b.svg" <<'DOC'
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
<g id="x"><rect width="10" height="20" fill="#00ff00"/><use xlink:href="cycle-a.svg#y"/></g>
</svg>
DOC
"$tool" "$work/site/cycle-a.svg" "$work/ref.png" 20 20 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the reference cycle gave status $status: $(cat "$work/err")"
[ -s "$work/err" ] && check "the reference cycle wrote to stderr: $(cat "$work/err")"
[ "$(pixel "$work/ref.png" 5 5)" = "$lime" ] || check "the reference cycle did not draw the referenced group"
[ "$(pixel "$work/ref.png" 15 5)" = "$red" ] || check "the reference cycle did not draw the referring group"

# A document with a width and height of its own fills the picture: scaled
# the same both ways, centred, its root's clip path scaled with it.
zoomed() {
  printf '<svg xmlns="http://www.w3.org/2000/svg" %s</svg>' "$1" >"$work/zoom.svg"
  "$tool" "$work/zoom.svg" "$work/zoom.png" "$2" "$3" >"$work/out" 2>"$work/err" || check "zooming $1 failed: $(cat "$work/err")"
}
expect_pixels() {
  local at x y want got
  for at in "$@"; do
    read -r x y want <<<"$at"
    got="$(pixel "$work/zoom.png" "$x" "$y")"
    [ "$got" = "$want" ] || check "zoomed $(cat "$work/zoom.svg"): pixel $x,$y is $got, not $want"
  done
}
zoomed 'width="100" height="100"><rect x="50" y="50" width="50" height="50" fill="red"/>' 200 200
expect_pixels "90 90 $clear" "110 110 $red" "199 199 $red"
# 100 x 50 in 200 x 200: scale 2, 50 rows above and below.
zoomed 'width="100" height="50"><rect width="100" height="50" fill="red"/>' 200 200
expect_pixels "100 40 $clear" "100 60 $red" "100 140 $red" "100 160 $clear"
zoomed 'width="100" height="100" clip-path="url(#c)"><clipPath id="c"><rect width="50" height="50"/></clipPath><rect width="100" height="100" fill="red"/>' 200 200
expect_pixels "90 90 $red" "110 110 $clear" "10 150 $clear"
# Sizes in other units, and one too small to see, draw without trouble.
zoomed 'width="1in" height="0.5in"><rect width="90" height="45" fill="red"/>' 180 180
expect_pixels "90 40 $clear" "90 50 $red" "90 130 $red" "90 140 $clear"
zoomed 'width="0.0001" height="0.0001"><rect width="1" height="1" fill="red"/>' 20 20
expect_pixels "10 10 $red"

# An image whose bytes arrive but do not decode (cut short) is missing
# from the picture: one stderr line names it, however many elements show
# it, and the status stays 0.
head -c 60 "$work/site/images/red.png" >"$work/site/images/cut.png"
cat >"$work/site/cut.svg" <<DOC
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
<image width="10" height="10" xlink:href="images/cut.png"/>
<image x="10" width="10" height="10" xlink:href="images/cut.png"/>
</svg>
DOC
"$tool" "$work/site/cut.svg" "$work/cut.png" 20 10 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the cut image gave status $status"
[ "$(wc -l <"$work/err")" = 1 ] || check "the cut image did not give one stderr line: $(cat "$work/err")"
grep -q "cut.svg: image images/cut.png is not drawn" "$work/err" || check "the cut image is not named: $(cat "$work/err")"

# A font file that arrives but is no font the engine can use: the text is
# drawn in another family, and one stderr line names the family it lacks.
printf 'OTTO%01000d' 0 >"$work/site/broken.otf"
cat >"$work/site/font.svg" <<'DOC'
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
<style type="text/css">@font-face { font-family: "Broken Face"; src: url(broken.otf); }</style>
<text x="2" y="15" font-size="12" font-family="Broken Face, serif">Ab</text>
</svg>
DOC
"$tool" "$work/site/font.svg" "$work/font.png" 40 20 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || check "the document with a broken font gave status $status: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] || check "the broken font did not give one stderr line: $(cat "$work/err")"
grep -q "font.svg: .*font: Broken Face" "$work/err" || check "the broken font is not named: $(cat "$work/err")"

# The tool makes no view objects and runs no scripts, so it does without
# the script engine: loading that library was a good part of every start.
ldd "$tool" | grep -q mozjs && check "the tool loads the script engine"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
