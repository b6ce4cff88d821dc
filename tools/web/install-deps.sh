#!/usr/bin/env bash
# Installs what the web page's build and its tests need, as root or through sudo:
#   emscripten   the compiler (Debian's, with its prebuilt system libraries; works offline)
#   dpkg-dev     unpacks the Debian source packages the third-party libraries are built from
#   chromium     the browser the tests drive (headless, software WebGL)
#   firefox-esr, xvfb   the second browser the tests drive, over WebDriver BiDi, in an
#                Xvfb display (headless Firefox has no WebGL without a GPU)
#   optipng, webp   re-pack the page's PNGs smaller and make the pictures' lossless
#                WebP of the same pixels (tools/web/pack-resources.sh)
#   pngquant     brings the page's pictures to 256 colours, half their bytes
#                (tools/web/quantize.mjs; Debian's, the long-kept libimagequant)
#   nodejs, npm  the test runner and playwright-core (tests/web/package-lock.json), if the machine has no node
set -euo pipefail
cd "$(dirname "$0")/../.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
packages=(emscripten dpkg-dev chromium firefox-esr xvfb optipng webp pngquant ninja-build cmake)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
# playwright-core only drives the browser: it downloads none of its own.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
