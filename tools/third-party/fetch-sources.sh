#!/usr/bin/env bash
# Fetches and unpacks Debian source packages into a folder of ours.
#
#   tools/third-party/fetch-sources.sh DEST PACKAGE...
#
# Each PACKAGE (a source package name, e.g. box2d) is unpacked once into
# DEST/PACKAGE/ (the version Debian ships; DEST/PACKAGE.version says which).
# A package already there is left as it is. Debian's source lists (deb-src) are
# added beside the binary ones when apt has none yet; that needs root or sudo.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 DEST PACKAGE..." >&2
    exit 2
fi
dest=$1
shift
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for package in "$@"; do
    [ -d "$dest/$package" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

command -v dpkg-source >/dev/null || {
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
}

# Source lists mirroring the Debian binary lists, in one file of our own.
has_sources() { apt-cache showsrc "${missing[0]}" 2>/dev/null | grep -q '^Package:'; }
if ! has_sources; then
    list=/etc/apt/sources.list.d/tobrix-deb-src.sources
    tmp=$(mktemp)
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && [ "$file" != "$list" ] || continue
        # deb822 stanzas of Debian's own archives, turned into deb-src ones.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
                 gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        # One-line lists: the same lines as deb-src.
        lines=$(grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' || true)
        if [ -n "$lines" ]; then echo "$lines" | $SUDO tee /etc/apt/sources.list.d/tobrix-deb-src.list >/dev/null; fi
    fi
    if [ -s "$tmp" ]; then $SUDO cp "$tmp" "$list"; fi
    rm -f "$tmp"
    $SUDO apt-get update -qq
fi

work=$(mktemp -d "$dest/.fetch-XXXXXX")
errors=$(mktemp)
trap 'rm -rf "$work" "$errors"' EXIT
# The newest version Debian lists first; an archive that lacks its files (a
# mirror behind its index) falls back to the next one.
fetch_one() {
    local package=$1 version
    for version in $(apt-cache showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -u | sort -rV); do
        if (cd "$work" && apt-get source -qq "$package=$version" >/dev/null 2>>"$errors"); then
            return 0
        fi
        rm -rf "${work:?}"/*  # partial downloads
    done
    echo "fetch-sources: apt-get source $package failed:" >&2
    cat "$errors" >&2
    return 1
}

for package in "${missing[@]}"; do
    fetch_one "$package"
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
    [ -n "$unpacked" ] || { echo "fetch-sources: $package unpacked nowhere" >&2; exit 1; }
    version=$(cd "$work" && ls "$package"_*.dsc | sed "s/^${package}_//; s/\.dsc$//")
    mv "$unpacked" "$dest/$package"
    echo "$version" >"$dest/$package.version"
    rm -rf "${work:?}"/*
    echo "fetch-sources: $package $version in $dest/$package"
done
