#!/usr/bin/env bash
# The game's resources as the web page downloads them, in two parts:
#   DEST/sd     what the title needs, packed into index.data (the first download)
#   DEST/later  what only the play screen needs, fetched file by file once the
#               title is up: the play sheets (game_parts*.png), the score's
#               font (fnt_score.png: the play and result screens) and the sounds
#               (the first sound plays after the first touch), with
#               later-files.js naming them and their sizes for the page;
#               the title's own pictures (its sheet and the fonts) beside them
#               too, fetched from the page's start and put in place before the
#               game runs (tobrixFrontFiles in later-files.js).
# Every PNG is brought to at most 256 colours (quantize.mjs: pngquant on the
# straight colours, the palette premultiplied again) and re-packed by optipng
# (better filters and deflate; the colour type and bit depth stay, -nx): about
# half the bytes, and picture-check.mjs holds each to the art's within limits
# the eye cannot tell apart (the build fails past them). The pictures also go
# as lossless WebP (cwebp -exact keeps every byte, even under zero alpha),
# about a quarter smaller again (-z 8: 0.5 % larger than -z 9, which took ten
# times as long on 256 colours): the page has the browser decode one, checks its
# pixels against the SHA-256 of the PNG's named here (taken through dwebp,
# which decodes as exactly) and falls back to the PNG if they differ.
#
#   tools/web/pack-resources.sh SOURCE DEST
set -euo pipefail
source=$1
dest=$2
for tool in pngquant optipng cwebp dwebp node; do
    command -v $tool >/dev/null || { echo "pack-resources.sh: $tool is missing; run tools/web/install-deps.sh" >&2; exit 1; }
done
rm -rf "$dest.new"
mkdir -p "$dest.new/sd" "$dest.new/later"
cp -L "$source"/* "$dest.new/sd"/
tools=$(cd "$(dirname "$0")" && pwd)
find "$dest.new/sd" -name '*.png' -print0 | xargs -0 -n 1 -P "${JOBS:-4}" node "$tools/quantize.mjs"
find "$dest.new/sd" -name '*.png' -print0 | xargs -0 -n 1 -P "${JOBS:-4}" optipng -quiet -o2 -nx -strip all
mv "$dest.new/sd"/game_parts*.png "$dest.new/sd"/fnt_score.png "$dest.new/sd"/*.mp3 "$dest.new/later"/
# The title's pictures: as WebP through the browser's decoder, as the play sheets.
front=$(cd "$dest.new/sd" && ls *.png)
mv "$dest.new/sd"/*.png "$dest.new/later"/
find "$dest.new/later" -name '*.png' -print0 |
    xargs -0 -I{} -P "${JOBS:-4}" sh -c 'cwebp -quiet -lossless -exact -z 8 -metadata none "$1" -o "${1%.png}.webp"' _ {}
node "$tools/picture-check.mjs" "$source" "$dest.new/later"
is_front() { case " $(echo $front) " in *" $1 "*) return 0 ;; esac; return 1; }
# The raw RGBA bytes of a picture, from dwebp's PAM output (a text header up to ENDHDR).
rgba_digest() {
    dwebp -quiet -pam "$1" -o "$1.pam"
    local header
    header=$(grep -abo -m 1 'ENDHDR' "$1.pam" | cut -d: -f1)
    tail -c +$((header + 8)) "$1.pam" | sha256sum | cut -d' ' -f1
    rm -f "$1.pam"
}
entry() {
    local file=$1 name
    name=$(basename "$file")
    case $name in
        *.png)
            webp=${file%.png}.webp
            echo "  { name: '$name', size: $(stat -c %s "$file"), webp: '$(basename "$webp")'," \
                 "webpSize: $(stat -c %s "$webp"), rgba: '$(rgba_digest "$webp")' },"
            ;;
        *) echo "  { name: '$name', size: $(stat -c %s "$file") }," ;;
    esac
}
{
    echo "// What the page fetches besides index.data (tools/web/pack-resources.sh):"
    echo "// each file's name and size, and for a sheet the WebP to fetch instead with"
    echo "// its size and the SHA-256 of its RGBA pixels. The title's pictures first,"
    echo "// from the page's start; the rest once the title is up."
    echo "window.tobrixFrontFiles = ["
    for file in "$dest.new/later"/*.png; do
        is_front "$(basename "$file")" && entry "$file"
    done
    echo "];"
    echo "window.tobrixLaterFiles = ["
    for file in "$dest.new/later"/*; do
        case $file in *.webp) continue ;; esac
        is_front "$(basename "$file")" || entry "$file"
    done
    echo "];"
} > "$dest.new/later-files.js"
mv "$dest.new/later-files.js" "$dest.new/later/"
rm -rf "$dest"
mv "$dest.new" "$dest"
