#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its contents and dependencies.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
for needed in 'Package: kelvaro' 'libqt6widgets6' 'tzdata' 'qt6-qpa-plugins' 'libc6'; do
  grep -q "$needed" <<<"$info" || { echo "manca nel pacchetto: $needed"; echo "$info"; exit 1; }
done
for path in /bin/kelvaro /bin/kelvaro-calcolo /share/kelvaro/data.sqlite /share/kelvaro/app_icon.png \
            /share/applications/it.kelvaro.Kelvaro.desktop /share/metainfo/it.kelvaro.Kelvaro.metainfo.xml; do
  grep -q -- "$path\$" <<<"$contents" || { echo "file assente nel pacchetto: $path"; exit 1; }
done
echo "pacchetto: ok ($(basename "$deb"))"
