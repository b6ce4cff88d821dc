#!/usr/bin/env bash
# The game's resources as the web page downloads them: resources/sd copied to
# DEST with every PNG re-packed by optipng (better filters and deflate; the
# pixels, the colour type and the bit depth stay exactly as they are, -nx), so
# the download is smaller and the engine decodes the same RGBA8 pictures.
#
#   tools/web/pack-resources.sh SOURCE DEST
set -euo pipefail
source=$1
dest=$2
command -v optipng >/dev/null || { echo "pack-resources.sh: optipng is missing; run tools/web/install-deps.sh" >&2; exit 1; }
rm -rf "$dest.new"
mkdir -p "$dest.new"
cp -L "$source"/* "$dest.new"/
find "$dest.new" -name '*.png' -print0 | xargs -0 -n 1 -P "${JOBS:-4}" optipng -quiet -o2 -nx -strip all
rm -rf "$dest"
mv "$dest.new" "$dest"
