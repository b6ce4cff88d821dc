#!/usr/bin/env bash
# The game's resources as the web page downloads them, in two parts:
#   DEST/sd     what the title needs, packed into index.data (the first download)
#   DEST/later  what only the play screen needs, fetched file by file once the
#               title is up: the play sheets (game_parts*.png) and the sounds
#               (the first sound plays after the first touch), with
#               later-files.js naming them and their sizes for the page.
# Every PNG is re-packed by optipng (better filters and deflate; the pixels,
# the colour type and the bit depth stay exactly as they are, -nx), so the
# download is smaller and the engine decodes the same RGBA8 pictures.
#
#   tools/web/pack-resources.sh SOURCE DEST
set -euo pipefail
source=$1
dest=$2
command -v optipng >/dev/null || { echo "pack-resources.sh: optipng is missing; run tools/web/install-deps.sh" >&2; exit 1; }
rm -rf "$dest.new"
mkdir -p "$dest.new/sd" "$dest.new/later"
cp -L "$source"/* "$dest.new/sd"/
find "$dest.new/sd" -name '*.png' -print0 | xargs -0 -n 1 -P "${JOBS:-4}" optipng -quiet -o2 -nx -strip all
mv "$dest.new/sd"/game_parts*.png "$dest.new/sd"/*.mp3 "$dest.new/later"/
{
    echo "// What the page fetches after the title is up (tools/web/pack-resources.sh)."
    echo "window.tobrixLaterFiles = ["
    for file in "$dest.new/later"/*; do
        echo "  { name: '$(basename "$file")', size: $(stat -c %s "$file") },"
    done
    echo "];"
} > "$dest.new/later-files.js"
mv "$dest.new/later-files.js" "$dest.new/later/"
rm -rf "$dest"
mv "$dest.new" "$dest"
