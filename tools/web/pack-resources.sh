#!/usr/bin/env bash
# The game's resources as the web page downloads them, in two parts:
#   DEST/sd     what the title needs, packed into index.data (the first download)
#   DEST/later  what only the play screen needs, fetched file by file once the
#               title is up: the play sheets (game_parts*.png) and the sounds
#               (the first sound plays after the first touch), with
#               later-files.js naming them and their sizes for the page.
# Every PNG is re-packed by optipng (better filters and deflate; the pixels,
# the colour type and the bit depth stay exactly as they are, -nx), so the
# download is smaller and the engine decodes the same RGBA8 pictures. The
# later sheets also go as lossless WebP (cwebp -exact keeps every byte, even
# under zero alpha), about half the size: the page has the browser decode
# one, checks its pixels against the SHA-256 of the PNG's named here (taken
# through dwebp, which decodes as exactly) and falls back to the PNG if
# they differ.
#
#   tools/web/pack-resources.sh SOURCE DEST
set -euo pipefail
source=$1
dest=$2
for tool in optipng cwebp dwebp; do
    command -v $tool >/dev/null || { echo "pack-resources.sh: $tool is missing; run tools/web/install-deps.sh" >&2; exit 1; }
done
rm -rf "$dest.new"
mkdir -p "$dest.new/sd" "$dest.new/later"
cp -L "$source"/* "$dest.new/sd"/
find "$dest.new/sd" -name '*.png' -print0 | xargs -0 -n 1 -P "${JOBS:-4}" optipng -quiet -o2 -nx -strip all
mv "$dest.new/sd"/game_parts*.png "$dest.new/sd"/*.mp3 "$dest.new/later"/
find "$dest.new/later" -name '*.png' -print0 |
    xargs -0 -I{} -P "${JOBS:-4}" sh -c 'cwebp -quiet -lossless -exact -z 9 -metadata none "$1" -o "${1%.png}.webp"' _ {}
# The raw RGBA bytes of a picture, from dwebp's PAM output (a text header up to ENDHDR).
rgba_digest() {
    dwebp -quiet -pam "$1" -o "$1.pam"
    local header
    header=$(grep -abo -m 1 'ENDHDR' "$1.pam" | cut -d: -f1)
    tail -c +$((header + 8)) "$1.pam" | sha256sum | cut -d' ' -f1
    rm -f "$1.pam"
}
{
    echo "// What the page fetches after the title is up (tools/web/pack-resources.sh):"
    echo "// each file's name and size, and for a sheet the WebP to fetch instead with"
    echo "// its size and the SHA-256 of its RGBA pixels."
    echo "window.tobrixLaterFiles = ["
    for file in "$dest.new/later"/*; do
        name=$(basename "$file")
        case $name in
            *.webp) continue ;;
            *.png)
                webp=${file%.png}.webp
                echo "  { name: '$name', size: $(stat -c %s "$file"), webp: '$(basename "$webp")'," \
                     "webpSize: $(stat -c %s "$webp"), rgba: '$(rgba_digest "$webp")' },"
                ;;
            *) echo "  { name: '$name', size: $(stat -c %s "$file") }," ;;
        esac
    done
    echo "];"
} > "$dest.new/later-files.js"
mv "$dest.new/later-files.js" "$dest.new/later/"
rm -rf "$dest"
mv "$dest.new" "$dest"
