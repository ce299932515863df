#!/usr/bin/env bash
# Documents of many large images rendered by svgrender at 1000 x 1000, each
# beside the bound a user may expect (10 s and 1 GB, or a message): 20
# distinct 8192 x 8192 RGBA PNG files, the same 20 as data: URLs, one such
# PNG referenced 200 times, 40 palette PNGs of that size, and the 40
# palette PNGs again under `ulimit -v 2000000`, where every image left out
# must be one line on stderr; one such PNG drawn 100 times at sizes growing
# from 10 to 1000 and the same falling; 20 distinct 8192 x 8192 RGB JPEG
# files drawn twice over. Prints per case the time (wall and processor),
# the peak memory, the exit status and the number of stderr lines.
# Usage: bash bench/hostile-images.sh   (installs time and cjpeg)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/release}"

source bench/bench-packages.sh
install_missing_packages time libjpeg-turbo-progs

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMBER_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j3 --target svgrender >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import base64, os, struct, sys, zlib

work = sys.argv[1]
SIDE = 8192

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(color_type, row, palette=b""):
    compressor = zlib.compressobj(9)
    line = b"\0" + row
    parts = [compressor.compress(line) for _ in range(SIDE)]
    parts.append(compressor.flush())
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, color_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    return out + chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b"")

def document(name, hrefs):
    cells = []
    for i, href in enumerate(hrefs):
        x, y = i % 20 * 50, i // 20 * 50
        cells.append("<image x='%d' y='%d' width='50' height='50' xlink:href='%s'/>" % (x, y, href))
    with open(os.path.join(work, name), "w") as out:
        out.write("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                  "width='1000' height='1000'>" + "".join(cells) + "</svg>")

rgba = []
for i in range(20):
    data = png(6, bytes([i * 12, 255 - i * 12, 128, 255]) * SIDE)
    with open(os.path.join(work, "rgba%d.png" % i), "wb") as out:
        out.write(data)
    rgba.append(data)
document("distinct20.svg", ["rgba%d.png" % i for i in range(20)])
document("distinct20-data.svg",
         ["data:image/png;base64," + base64.b64encode(d).decode() for d in rgba])
document("repeat200.svg", ["rgba0.png"] * 200)
for i in range(40):
    palette = bytes([i * 6, 0, 255 - i * 6]) + bytes([0, i * 6, 0])
    with open(os.path.join(work, "pal%d.png" % i), "wb") as out:
        out.write(png(3, bytes([i & 1]) * SIDE, palette))
document("palette40.svg", ["pal%d.png" % i for i in range(40)])

def sizes(name, sides):
    cells = "".join("<image width='%d' height='%d' xlink:href='rgba0.png'/>" % (side, side) for side in sides)
    with open(os.path.join(work, name), "w") as out:
        out.write("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                  "width='1000' height='1000'>" + cells + "</svg>")

growing = [10 * (i + 1) for i in range(100)]
sizes("growing100.svg", growing)
sizes("falling100.svg", growing[::-1])

# One photograph-sized RGB picture, as a PPM for cjpeg: a gradient, so that
# it compresses like an image and not like a flat colour.
with open(os.path.join(work, "photo.ppm"), "wb") as out:
    out.write(b"P6 %d %d 255\n" % (SIDE, SIDE))
    row = bytes(v for x in range(SIDE) for v in (x * 255 // SIDE, 128, 255 - x * 255 // SIDE))
    for _ in range(SIDE):
        out.write(row)
document("jpeg20twice.svg", ["photo%d.jpg" % (i % 20) for i in range(40)])
PY
cjpeg -quality 90 "$work/photo.ppm" >"$work/photo0.jpg"
rm "$work/photo.ppm"
for i in $(seq 1 19); do cp "$work/photo0.jpg" "$work/photo$i.jpg"; done

printf '%-24s %8s %8s %9s %5s %6s   %s\n' case seconds "cpu s" "peak MB" exit lines bound
run() {
  local name="$1" limit="$2" status=0
  ( if [ "$limit" != none ]; then ulimit -v "$limit"; fi
    exec /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
      "$BUILD_DIR/bin/svgrender" "$work/$name.svg" "$work/out.png" 1000 1000 ) \
    2>"$work/stderr" || status=$?
  read -r seconds user system kilobytes <"$work/time" || true
  local lines
  lines=$(grep -c '^svgrender:' "$work/stderr" || true)
  local label="$name"
  [ "$limit" != none ] && label="$name (ulimit -v)"
  printf '%-24s %8s %8.2f %9d %5d %6d   10 s, 1024 MB\n' "$label" "$seconds" \
    "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" $((kilobytes / 1024)) "$status" "$lines"
}
run distinct20 none
run distinct20-data none
run repeat200 none
run palette40 none
run palette40 2000000
run growing100 none
run falling100 none
run jpeg20twice none
