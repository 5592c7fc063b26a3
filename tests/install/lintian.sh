#!/usr/bin/env bash
# Runs lintian on the Debian package built by package-build.sh: no error, warning or information
# tag may remain. An unoptimised build (Debug, no build type) cannot fortify libc calls, so that
# one tag is left out there; the packaged build (scripts/package) is optimised and gets it.
set -euo pipefail
out=$1
build_type=${2:-}
command -v lintian >/dev/null || { echo "lintian non è installato"; exit 77; }
suppress=()
case "$build_type" in
  Release|RelWithDebInfo|MinSizeRel) ;;
  *) suppress=(--suppress-tags hardening-no-fortify-functions) ;;
esac
lintian --display-info --fail-on error,warning,info "${suppress[@]}" "$out"/*.deb
echo "lintian: ok"
