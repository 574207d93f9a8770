#!/usr/bin/env bash
# Installs every Debian package Scrapwell needs to build, run and test.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config
  # the test build's linker (scripts/test.sh)
  lld
  qt6-base-dev qt6-svg-dev libgl-dev
  libsqlite3-dev libpcre2-dev
  libsodium-dev libsecret-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libemf2svg-dev
  # spell checking of the clip editor
  libhunspell-dev hunspell-en-us
  # the X11 clipboard (XFixes owner changes); the capture sound
  libxcb-xfixes0-dev libcanberra-dev
  # synthesised keys (XTest)
  libxcb-xtest0-dev
  # run: the icon theme the menus and toolbar fall back on
  adwaita-icon-theme
  # tests (unrtf: an RTF reader that is not ours; clang: the libFuzzer targets in fuzz/)
  xvfb openbox xclip xdotool sqlite3 xauth
  # the tray host the tray tests dock into (XEmbed)
  trayer
  # a session bus of the caret test's own, which starts the accessibility
  # bus and registry (AT-SPI) that the caret of other programs is asked on
  dbus-daemon at-spi2-core
  libxcb1-dev
  unrtf clang
  # the include layering check (scripts/check_layers.py)
  python3
  # printing: metric-compatible Arial and Times New Roman, so pages lay out
  # as on the desktop they were made for; the print tests read the PDFs
  # (pdftotext, pdffonts, pdfimages)
  fonts-liberation2 poppler-utils
  # e-mail a clip: SMTP with MIME through libcurl, and the certificate
  # authorities the SMTP server's certificate is checked against
  libcurl4-openssl-dev ca-certificates
  # the e-mail tests: a real SMTP server on 127.0.0.1 (aiosmtpd) and a test
  # certificate authority for its STARTTLS (openssl)
  python3-aiosmtpd openssl
  # the viewer's "Web Browser" tab (brings its runtime, libqt6webenginewidgets6);
  # a build without it leaves the tab out (SCRAPWELL_WEB_BROWSER)
  qt6-webengine-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
