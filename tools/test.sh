#!/usr/bin/env bash
# test.sh: installs what is missing, checks the formatting and which folder includes which,
# then builds and runs the whole suite in every flavour:
#   build/        the default build: unit, integration and GUI tests, then the benchmarks
#   build-asan/   AddressSanitizer + UndefinedBehaviorSanitizer, halting on the first error
#   build-tsan/   ThreadSanitizer over the tests labelled "threaded"
#   build-fuzz/   the libFuzzer targets (clang), each run for a short, fixed time
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh
bash tools/format_check.sh
python3 tools/folder_check.py
jobs=${ZARVEX_JOBS:-$(nproc)}
export ZARVEX_JOBS=$jobs
ctest_run() {  # <build folder> [ctest options...]
  local dir=$1; shift
  echo "== tests in $dir"
  ctest --test-dir "$dir" --output-on-failure --no-tests=ignore -j "$jobs" "$@"
}

bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest_run build -LE benchmark
ctest_run build -L benchmark -V

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZARVEX_SANITIZE=address,undefined
ctest_run build-asan

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/tsan.supp
bash tools/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DZARVEX_SANITIZE=thread
ctest_run build-tsan -L threaded

CC=clang CXX=clang++ bash tools/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEX_FUZZ=ON
ctest_run build-fuzz -L fuzz
