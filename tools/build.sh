#!/usr/bin/env bash
# build.sh <build folder> [cmake options...]: configures (once) and builds one flavour.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$1; shift
jobs=${ZARVEX_JOBS:-$(nproc)}
mkdir -p "$dir"
cmake -S "$root" -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 || {
  cat "$dir/configure.log" >&2; exit 1; }
cmake --build "$dir" -j "$jobs"
