#!/usr/bin/env bash
# Draws the launcher icons (square, transparent) of the hicolor theme from the program's awning.
# Needs rsvg-convert and ImageMagick: KELVARO_ART=1 scripts/install-deps
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg="$here/../resources/art/app_icon.svg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert --width 900 --height 640 "$svg" --output "$work/awning.png"
convert "$work/awning.png" -trim +repage -background none -gravity center \
    -extent '%[fx:max(w,h)+40]x%[fx:max(w,h)+40]' "$work/square.png" 2>/dev/null \
  || convert "$work/awning.png" -trim +repage "$work/square.png"
for size in 48 64 128 256; do
  convert "$work/square.png" -background none -gravity center -resize "${size}x${size}" \
      -extent "${size}x${size}" -strip -define png:exclude-chunks=date,time \
      "PNG32:$here/icons/kelvaro-$size.png"
done
