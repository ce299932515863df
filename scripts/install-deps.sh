#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Only packages that are missing are installed, so a second run is quick.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev
  zlib1g-dev libpng-dev libexpat1-dev libmozjs-102-dev
  # giflib: an independent GIF reader and writer for the image tests and
  # the image benchmark only; the engine does not link it.
  libgif-dev
  # libjpeg-turbo's cjpeg, djpeg and jpegtran: they make the JPEG test files
  # and give the reference decodes for the tests and the image benchmark;
  # the engine decodes JPEG with its own code and links no JPEG library.
  libjpeg-turbo-progs
  libcairo2-dev libpixman-1-dev libfreetype-dev libfontconfig1-dev libharfbuzz-dev liblcms2-dev
  # WenQuanYi Micro Hei: ideographs with vertical metrics, for the tests of
  # vertical text.
  fonts-dejavu-core fonts-liberation2 fonts-cantarell fonts-wqy-microhei
  libx11-dev libxt-dev libxext-dev libxtst-dev libxfixes-dev xvfb xfonts-base x11-apps imagemagick xdotool
  # Ghostscript renders the plug-in's PostScript print output in the tests.
  ghostscript
  locales
)

# Tests check that numbers read the same when the process runs in a locale
# whose decimal point is a comma, as a browser may leave it.
TEST_LOCALE="de_DE.UTF-8"

have_test_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -eq 0 ] && have_test_locale; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ "${#missing[@]}" -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! have_test_locale; then
  echo "Generating locale: $TEST_LOCALE"
  $SUDO sed -i "s/^# *\($TEST_LOCALE UTF-8\)/\1/" /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
