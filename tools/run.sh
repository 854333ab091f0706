#!/usr/bin/env bash
# run.sh klavion|murion [--sim] [program arguments...]
# Installs what is missing, builds the one program it starts (with what that program needs,
# its data folders included; no tests), showing the build's progress, and starts the program
# from its program folder. --sim builds and starts the build that talks to a simulated device
# instead of real hardware.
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
build=$root/build
mkdir -p "$build"
echo "run.sh: configuring $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2; exit 1; }
echo "run.sh: building $program" >&2
cmake --build "$build" --target "$program" -j "${ZARVEX_JOBS:-$(nproc)}" >&2
cd "$build/$folder"
exec "./$program" "$@"
