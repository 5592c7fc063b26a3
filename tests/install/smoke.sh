#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program as a user would: from
# a folder of its own with nothing of Kelvaro in it, in a virtual X display. Its window must come
# up with no database message box (it found the installed data), tell the desktop its launcher's
# window class, and create nothing in that folder. Started in a folder with a data.sqlite of its
# own, it must read that one instead. --version answers without a display.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
data="$prefix/share/kelvaro"
doc="$prefix/share/doc/kelvaro"
for f in "$prefix/bin/kelvaro" "$prefix/bin/kelvaro-calcolo" "$data/data.sqlite" "$data/app_icon.png" \
         "$prefix/share/applications/it.kelvaro.Kelvaro.desktop" \
         "$prefix/share/metainfo/it.kelvaro.Kelvaro.metainfo.xml" \
         "$prefix/share/icons/hicolor/256x256/apps/it.kelvaro.Kelvaro.png" \
         "$prefix/share/man/man1/kelvaro.1.gz" "$prefix/share/man/man1/kelvaro-calcolo.1.gz" \
         "$doc/copyright" "$doc/changelog.gz" "$doc/SOURCES.md" "$doc/examples/finestre.csv"; do
  [[ -e "$f" ]] || { echo "manca dopo l'installazione: $f"; exit 1; }
done

version=$(sed -n 's/^project(Kelvaro VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kelvaro" --version)
[[ "$answer" == "kelvaro $version" ]] || { echo "kelvaro --version: '$answer', atteso 'kelvaro $version'"; exit 1; }

# Starts the installed program in folder $1 and writes the window tree to $2, and the window
# class of the main window to $3.
start_in() {
  (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    QT_QPA_PLATFORM=xcb "$1/bin/kelvaro" >"$1/out.log" 2>&1 &
    pid=$!
    # Up to 60 s for the window to appear (a loaded machine, a sanitizer build), then a few
    # seconds more so that a message box opened during start-up would be there too.
    for _ in $(seq 60); do
      if ! kill -0 "$pid" 2>/dev/null; then echo "il programma si è chiuso"; cat "$1/out.log"; exit 1; fi
      xwininfo -root -tree | grep -q "\"Kelvaro '"$version"'\"" && break
      sleep 1
    done
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then echo "il programma si è chiuso"; cat "$1/out.log"; exit 1; fi
    xwininfo -root -tree >"$2"
    id=$(grep "\"Kelvaro '"$version"'\"" "$2" | awk "{print \$1}" | head -n 1)
    if [[ -n "$id" ]]; then xprop -id "$id" WM_CLASS >"$3"; else : >"$3"; fi
    kill "$pid"; wait "$pid" 2>/dev/null || true
  ' _ "$prefix" "$2" "$3")
}

# From a folder of the user's, with nothing of Kelvaro in it.
home=$(mktemp -d -p "$prefix")
before=$(sha256sum "$data/data.sqlite")
start_in "$home" "$prefix/windows.txt" "$prefix/class.txt"
grep -q "\"Kelvaro $version\"" "$prefix/windows.txt" || { echo "finestra principale assente"; cat "$prefix/windows.txt"; exit 1; }
if grep -E '"(Attenzione|Errore Database|Errore Query)"' "$prefix/windows.txt"; then
  echo "messaggio del database all'avvio da un'altra cartella"; exit 1
fi
[[ -z "$(ls -A "$home")" ]] || { echo "file creati nella cartella di lavoro:"; ls -A "$home"; exit 1; }
[[ "$(sha256sum "$data/data.sqlite")" == "$before" ]] || { echo "data.sqlite modificato"; exit 1; }
ls "$data"/data.sqlite-* 2>/dev/null && { echo "journal o WAL accanto al database"; exit 1; }

# The window class is the one the launcher names, so that docks show the launcher's icon.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/it.kelvaro.Kelvaro.desktop")
[[ -n "$wm_class" ]] || { echo "StartupWMClass assente nel lanciatore"; exit 1; }
grep -q "WM_CLASS(STRING) = .*\"$wm_class\"" "$prefix/class.txt" \
  || { echo "classe della finestra diversa da StartupWMClass=$wm_class:"; cat "$prefix/class.txt"; exit 1; }

# A folder with a data.sqlite of its own: that one is read (here it is no database, so its boxes
# show), not the installed one.
own=$(mktemp -d -p "$prefix")
echo "non è un database" >"$own/data.sqlite"
start_in "$own" "$prefix/windows-own.txt" "$prefix/class-own.txt"
grep -qE '"(Errore Database|Errore Query)"' "$prefix/windows-own.txt" \
  || { echo "il data.sqlite della cartella di lavoro non è stato letto"; cat "$prefix/windows-own.txt"; exit 1; }
# The installed batch calculator, from a folder without data.sqlite and without --database, uses
# the installed database and names it; its installed example computes, and the folder stays empty.
calcolo=$(mktemp -d -p "$prefix")
(cd "$calcolo" && "$prefix/bin/kelvaro-calcolo" --json --dettagli "$doc/examples/finestre.csv" >"$prefix/calcolo.json" \
  2>"$prefix/calcolo.err") || [[ $? -eq 1 ]] || { echo "kelvaro-calcolo dai dati installati:"; cat "$prefix/calcolo.err"; exit 1; }
grep -q "\"database\": \"$data/data.sqlite\"" "$prefix/calcolo.json" \
  || grep -q "$data/data.sqlite" "$prefix/calcolo.json" \
  || { echo "kelvaro-calcolo non nomina il database installato"; head -c 2000 "$prefix/calcolo.json"; exit 1; }
[[ -z "$(ls -A "$calcolo")" ]] || { echo "file creati da kelvaro-calcolo:"; ls -A "$calcolo"; exit 1; }
echo "installazione e avvio: ok"
