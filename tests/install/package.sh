#!/usr/bin/env bash
# Checks the Debian package built by package-build.sh: its fields, dependencies and contents,
# stripped and hardened programs, and the one version everywhere.
set -euo pipefail
out=$1
source_dir=$2
deb=$(ls "$out"/*.deb)
info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
fail() { echo "$*"; exit 1; }

version=$(sed -n 's/^project(Kelvaro VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
for needed in 'Package: kelvaro' "Version: $version" 'Maintainer: Kelvaro <kelvaro@kelvaro.it>' \
              'libqt6widgets6' 'tzdata' 'qt6-qpa-plugins' 'qt6-translations-l10n' 'libc6'; do
  grep -q -- "$needed" <<<"$info" || { echo "$info"; fail "manca nel pacchetto: $needed"; }
done
# An extended description under the summary line.
description=$(dpkg-deb -f "$deb" Description)
(( $(wc -l <<<"$description") > 3 )) || fail "descrizione estesa assente: $description"

for path in /usr/bin/kelvaro /usr/bin/kelvaro-calcolo /usr/share/kelvaro/data.sqlite /usr/share/kelvaro/app_icon.png \
            /usr/share/applications/it.kelvaro.Kelvaro.desktop /usr/share/metainfo/it.kelvaro.Kelvaro.metainfo.xml \
            /usr/share/man/man1/kelvaro.1.gz /usr/share/man/man1/kelvaro-calcolo.1.gz \
            /usr/share/doc/kelvaro/copyright /usr/share/doc/kelvaro/changelog.gz /usr/share/doc/kelvaro/SOURCES.md \
            /usr/share/doc/kelvaro/SOURCES-ombreggiatura.md /usr/share/doc/kelvaro/examples/finestre.csv; do
  grep -q -- " \.$path\$" <<<"$contents" || fail "file assente nel pacchetto: $path"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
for program in kelvaro kelvaro-calcolo; do
  binary="$tree/usr/bin/$program"
  kind=$(file -b "$binary")
  grep -q ', stripped' <<<"$kind" || fail "$program non è stripped: $kind"
  dynamic=$(readelf -d "$binary")
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "$program senza -z now"
  grep -q 'Flags: .*PIE' <<<"$dynamic" || fail "$program non è PIE"
  segments=$(readelf -lW "$binary")
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$program senza RELRO"
  symbols=$(readelf -sW --dyn-syms "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program senza protezione dello stack"
done

# The version of the project in the changelog, the manual pages and the AppStream releases.
first=$(zcat "$tree/usr/share/doc/kelvaro/changelog.gz" | sed -n 1p)
grep -q "^kelvaro ($version) " <<<"$first" \
  || fail "changelog: la prima voce non è la versione $version"
for page in kelvaro kelvaro-calcolo; do
  heading=$(zcat "$tree/usr/share/man/man1/$page.1.gz" | grep '^\.TH ')
  grep -q "\"kelvaro $version\"" <<<"$heading" \
    || fail "pagina di manuale $page: versione diversa da $version"
done
grep -q "<release version=\"$version\"" "$tree/usr/share/metainfo/it.kelvaro.Kelvaro.metainfo.xml" \
  || fail "metainfo: nessuna release $version"
echo "pacchetto: ok ($(basename "$deb"))"
