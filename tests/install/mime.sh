#!/usr/bin/env bash
# The project file type: shared-mime-info takes the description, and a .kelvaro file is of that type.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$source_dir/dist/it.kelvaro.Kelvaro.mime.xml" "$work/mime/packages/it.kelvaro.Kelvaro.xml"
update-mime-database "$work/mime"
grep -qx 'application/x-kelvaro-progetto:\*.kelvaro' <(cut -d: -f2- "$work/mime/globs2")
grep -q '^application/x-kelvaro-progetto application/json$' "$work/mime/subclasses"
grep -q 'MimeType=application/x-kelvaro-progetto;' "$source_dir/dist/it.kelvaro.Kelvaro.desktop"
grep -q '^Exec=kelvaro %f$' "$source_dir/dist/it.kelvaro.Kelvaro.desktop"
echo "il tipo dei progetti è registrato"
