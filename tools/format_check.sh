#!/usr/bin/env bash
# format_check.sh: fails, listing the files, when a tracked C++ file differs from what
# clang-format makes of it with the repository's .clang-format.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bad=()
while IFS= read -r -d '' f; do
  clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if [[ ${#bad[@]} -gt 0 ]]; then
  echo "format check: these files differ from clang-format's output (run clang-format -i):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format check: clean"
