#!/usr/bin/env bash
# test.sh: installs what is missing, checks the formatting and which folder includes which,
# then builds and runs the whole suite in every flavour:
#   build/        optimised: the programs, the header checks, the end-to-end scenarios, the
#                 install and translation checks, then the benchmarks and timing programs
#                 one at a time
#   build-asan/   AddressSanitizer + UndefinedBehaviorSanitizer (clang): every other test,
#                 halting on the first error
#   build-tsan/   ThreadSanitizer (clang) over the tests labelled "threaded"
#   build-fuzz/   the libFuzzer targets (clang), each run for a short, fixed time
# Every phase runs even when an earlier one failed (a flavour's tests only when it built); a
# summary ends the log, and the exit status is non-zero when any phase failed.
# ZARVEX_JOBS sets the parallel build jobs (default: every core), ZARVEX_TEST_JOBS the tests run
# at once in the optimised and AddressSanitizer flavours (default: twice the build jobs, as most
# tests spend much of their time waiting on another process, a thread or the X server).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${ZARVEX_JOBS:-$(nproc)}
export ZARVEX_JOBS=$jobs
test_jobs=${ZARVEX_TEST_JOBS:-$((jobs * 2))}
start=$SECONDS

summary=()
failed=0
# phase <name> <command...>: runs one phase, times it and records its result. The counts of a
# test phase come from ctest's own last line.
phase() {
  local name=$1; shift
  local began=$SECONDS status=0 log counts=""
  echo "== $name"
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\2 \1/p' "$log" | tail -1)
  rm -f "$log"
  local result=passed
  ((status == 0)) || { result="FAILED (status $status)"; failed=1; }
  if [[ -n "$counts" ]]; then
    read -r total bad <<<"$counts"
    summary+=("$(printf '%-22s %-20s %5d passed %4d failed %6d s' "$name" "$result" \
                 $((total - bad)) "$bad" $((SECONDS - began)))")
  else
    summary+=("$(printf '%-22s %-20s %25s %6d s' "$name" "$result" "" $((SECONDS - began)))")
  fi
  return "$status"
}
skipped() {  # <name> <reason>
  summary+=("$(printf '%-22s %-20s %s' "$1" "not run" "$2")")
  failed=1
}
ctest_run() {  # <build folder> [ctest options...]; later -j options win
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" "$@"
}

# What a figure in this log was measured on.
machine() {
  echo "cores: $(nproc) usable of $(getconf _NPROCESSORS_ONLN) online"
  echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | sort -u | head -1)"
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "memory: $(awk '/^MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
  echo "os: $(. /etc/os-release && echo "$PRETTY_NAME")"
  if command -v glxinfo >/dev/null; then
    echo "gl: $("$root/tools/xvfb_run.sh" glxinfo -B 2>/dev/null | sed -n 's/^OpenGL renderer string: //p')"
  fi
}

if ! phase bootstrap bash tools/bootstrap.sh; then
  echo "test.sh: the packages could not be installed; nothing else can run" >&2
  exit 1
fi
machine

# Temporary files (the tests' HOME folders among them) on a memory file system where it has
# room: the programs sync every file they save, and on a busy disk those syncs cost the tests
# more time than their own work. Other users may pass through the folder, as through /tmp: a
# test connects to the program's socket as another user.
if [[ -d /dev/shm && -w /dev/shm ]] && (($(df -Pk /dev/shm | awk 'NR == 2 {print $4}') > 2097152)); then
  TMPDIR=$(mktemp -d /dev/shm/zarvex-test.XXXXXX)
  chmod 0711 "$TMPDIR"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
  echo "temporary files: $TMPDIR"
fi
phase format-check bash tools/format_check.sh
phase folder-check python3 tools/folder_check.py

# -g1: line tables are all that the sanitizers' and the tests' reports use, and full debug
# information costs a good part of the build.
if phase build bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVEX_TEST_SET=optimised \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"; then
  phase tests ctest_run build -LE benchmark -j "$test_jobs"
  # One at a time: a benchmark measures alone.
  phase benchmarks ctest_run build -L benchmark -V -j 1
else
  skipped tests "build failed"; skipped benchmarks "build failed"
fi

# The sanitizer flavours build with clang, whose unoptimised and instrumented code compiles in
# about half g++'s time, as unity builds of the libraries, and run each test binary in one
# process (but those marked OWN_PROCESSES). The optimised flavour above keeps g++ and one
# compile per source, as a user's build does. The fuzz flavour is optimised, and a unity build
# too.
sanitizer_build=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
                 -DZARVEX_UNITY=ON -DZARVEX_TEST_PROCESSES=binary)
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
if phase build-asan env CC=clang CXX=clang++ bash tools/build.sh build-asan "${sanitizer_build[@]}" \
    -DZARVEX_SANITIZE=address,undefined; then
  phase tests-asan ctest_run build-asan -j "$test_jobs"
else
  skipped tests-asan "build failed"
fi

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/tsan.supp
if phase build-tsan env CC=clang CXX=clang++ bash tools/build.sh build-tsan "${sanitizer_build[@]}" \
    -DZARVEX_SANITIZE=thread; then
  phase tests-tsan ctest_run build-tsan -L threaded
else
  skipped tests-tsan "build failed"
fi

if phase build-fuzz env CC=clang CXX=clang++ bash tools/build.sh build-fuzz \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEX_FUZZ=ON -DZARVEX_UNITY=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"; then
  phase fuzz ctest_run build-fuzz -L fuzz
else
  skipped fuzz "build failed"
fi

echo
echo "== summary ($((SECONDS - start)) s in all)"
machine | sed -n '1,3p'
printf '%s\n' "${summary[@]}"
if ((failed)); then
  echo "test.sh: FAILED" >&2
  exit 1
fi
echo "test.sh: every phase passed"
