#!/usr/bin/env bash
# run.sh klavion|murion [--sim] [program arguments...]
# Installs what is missing, builds, and starts the program from its program folder.
# --sim starts the build that talks to a simulated device instead of real hardware.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-}
case "$program" in
  klavion) folder=keyboard ;;
  murion) folder=mouse ;;
  *) echo "usage: tools/run.sh klavion|murion [--sim] [arguments...]" >&2; exit 2 ;;
esac
shift
if [[ "${1:-}" == "--sim" ]]; then program="$program-sim"; shift; fi
bash "$root/tools/bootstrap.sh"
bash "$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cd "$root/build/$folder"
exec "./$program" "$@"
