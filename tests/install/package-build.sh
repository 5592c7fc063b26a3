#!/usr/bin/env bash
# Builds the Debian package from the build folder into the folder given, for the tests that read it.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/*.deb >/dev/null
