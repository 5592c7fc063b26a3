#!/usr/bin/env bash
# Redraws every picture of images/ from its SVG source in art/.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick 6 (imagemagick):
#   KELVARO_ART=1 scripts/install-deps
# The output carries no time stamps or other metadata, so running the script
# twice gives identical files and git only sees real changes to the drawings.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
art="$here/art"
out="$here/images"

for tool in rsvg-convert convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "Manca $tool: esegui KELVARO_ART=1 scripts/install-deps" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Options shared by every ImageMagick write: no profiles, comments or dates.
clean=(-strip -define png:exclude-chunks=date,time)

# Button icons are drawn on light grey buttons; palette PNGs only keep on/off
# transparency, so their soft edges are blended onto that grey beforehand.
button_grey='#efefef'

# render SVG WIDTH HEIGHT -> path of a PNG with alpha at that size
render() {
  local svg="$art/$1.svg" png="$work/$1.png"
  rsvg-convert --width "$2" --height "$3" "$svg" --output "$png"
  printf '%s\n' "$png"
}

# KIND SOURCE WIDTH HEIGHT TARGET
draw() {
  local kind=$1 src=$2 w=$3 h=$4 target="$out/$5" png
  png=$(render "$src" "$w" "$h")
  case "$kind" in
    png-alpha)
      convert "$png" "${clean[@]}" "PNG32:$target" ;;
    png-rgb)
      convert "$png" -background white -alpha remove -alpha off "${clean[@]}" "PNG24:$target" ;;
    png8)
      convert "$png" -background white -alpha remove -alpha off +dither -colors 256 \
        "${clean[@]}" "PNG8:$target" ;;
    png8-icon)
      convert "$png" \( +clone -alpha extract -threshold 50% \) \
        \( -clone 0 -background "$button_grey" -alpha remove -alpha off \) \
        -delete 0 +swap -alpha off -compose copy_opacity -composite \
        +dither -colors 255 "${clean[@]}" "PNG8:$target" ;;
    jpeg)
      convert "$png" -background white -alpha remove -alpha off -sampling-factor 1x1 \
        -quality 90 "${clean[@]}" "JPEG:$target" ;;
    gif)
      convert "$png" -background white -alpha remove -alpha off +dither -colors 128 \
        "${clean[@]}" "GIF:$target" ;;
    *)
      echo "Tipo sconosciuto: $kind" >&2
      exit 1 ;;
  esac
  echo "$5"
}

draw png-alpha Calculator 256 256 "Calculator.png"
draw png-alpha Broom 256 256 "Broom.png"
draw png-alpha Help 48 48 "Help.png"
draw png8-icon salva 225 225 "salva.png"
draw png8-icon esci 225 225 "esci.png"
draw png-alpha orvida 150 69 "orvida.png"
draw gif "angolo schermatura" 344 425 "angolo schermatura.gif"
draw jpeg "aggetto orizzontale" 483 756 "aggetto orizzontale.jpg"
draw jpeg aggettoverticale 850 350 "aggettoverticale.jpg"
draw jpeg "ostruzione angolo" 1135 912 "ostruzione angolo.jpg"
draw png-rgb parallela 197 256 "parallela.png"
draw png8 inclinata 423 723 "inclinata.png"
draw jpeg "orrizontale scelta" 225 225 "orrizontale scelta.jpg"
draw png-alpha app_icon 900 640 "app_icon.png"

# The Windows icon holds one 256 x 256 image: the same awning, centred.
rsvg-convert --width 256 "$art/app_icon.svg" --output "$work/app_icon_256.png"
convert "$work/app_icon_256.png" -background none -gravity center -extent 256x256 \
  "${clean[@]}" "ICO:$out/app_icon.ico"
echo "app_icon.ico"
