#!/usr/bin/env bash
# Installs the build into a temporary prefix, starts the installed program from its installed
# data folder in a virtual X display, and checks that its window is up after a few seconds with
# no database message box beside it.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
data="$prefix/share/kelvaro"
for f in "$prefix/bin/kelvaro" "$prefix/bin/kelvaro-calcolo" "$data/data.sqlite" "$data/app_icon.png" \
         "$prefix/share/applications/it.kelvaro.Kelvaro.desktop" \
         "$prefix/share/metainfo/it.kelvaro.Kelvaro.metainfo.xml" \
         "$prefix/share/icons/hicolor/256x256/apps/it.kelvaro.Kelvaro.png"; do
  [[ -e "$f" ]] || { echo "manca dopo l'installazione: $f"; exit 1; }
done

cd "$data"
before=$(sha256sum data.sqlite)
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  QT_QPA_PLATFORM=xcb "$1/bin/kelvaro" >"$2/out.log" 2>&1 &
  pid=$!
  # Up to 60 s for the window to appear (a loaded machine, a sanitizer build), then a few seconds
  # more so that a message box opened during start-up would be there too.
  for _ in $(seq 60); do
    if ! kill -0 "$pid" 2>/dev/null; then echo "il programma si è chiuso"; cat "$2/out.log"; exit 1; fi
    xwininfo -root -tree | grep -q "\"Kelvaro 3.01\"" && break
    sleep 1
  done
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then echo "il programma si è chiuso"; cat "$2/out.log"; exit 1; fi
  xwininfo -root -tree >"$2/windows.txt"
  kill "$pid"; wait "$pid" 2>/dev/null || true
' _ "$prefix" "$prefix"
grep -q '"Kelvaro 3.01"' "$prefix/windows.txt" || { echo "finestra principale assente"; cat "$prefix/windows.txt"; exit 1; }
if grep -E '"(Attenzione|Errore Database|Errore Query)"' "$prefix/windows.txt"; then
  echo "messaggio del database all'avvio"; exit 1
fi
[[ "$(sha256sum data.sqlite)" == "$before" ]] || { echo "data.sqlite modificato"; exit 1; }
ls data.sqlite-* 2>/dev/null && { echo "journal o WAL accanto al database"; exit 1; }
echo "installazione e avvio: ok"
