#!/usr/bin/env bash
# format_check.sh: fails, listing the files, when a tracked C++ file differs from what
# clang-format makes of it with the repository's .clang-format. The files go to clang-format in
# batches, several batches at a time (ZARVEX_JOBS, else every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${ZARVEX_JOBS:-$(nproc)}
command -v clang-format >/dev/null || { echo "format check: clang-format is not installed" >&2; exit 1; }
# Prints the files of one batch that differ: --dry-run warns once or more per such file. A
# failure of clang-format itself (an unreadable file or style) stops the whole check (xargs
# stops at status 255).
check_batch() {
  local out status=0
  out=$(clang-format --style=file --dry-run "$@" 2>&1 >/dev/null) || status=$?
  if ((status != 0)); then
    printf 'format check: clang-format failed (status %d):\n%s\n' "$status" "$out" >&2
    return 255
  fi
  printf '%s\n' "$out" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*\[-Wclang-format-violations\]$/\1/p'
}
export -f check_batch
bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 40 -P "$jobs" bash -c 'check_batch "$@"' _) || {
  echo "format check: could not check every file" >&2; exit 1; }
if [[ -n "$bad" ]]; then
  echo "format check: these files differ from clang-format's output (run clang-format -i):" >&2
  sort -u <<<"$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "format check: clean"
