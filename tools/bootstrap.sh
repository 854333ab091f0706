#!/usr/bin/env bash
# Installs, on Debian 12, every package the build, the tests and the programs need.
# Idempotent: prints nothing when everything is already there. Must run as root
# (or through sudo) when something is missing; fails loudly when an install fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qtbase5-dev qttools5-dev qttools5-dev-tools
  libhidapi-dev libudev-dev libxtst-dev libx11-dev libxcb1-dev libxi-dev libxdamage-dev
  libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang lld clang-format libclang-rt-14-dev python3
  xvfb xauth x11-utils mesa-utils trayer openbox desktop-file-utils
  fonts-dejavu-core fonts-wqy-microhei qttranslations5-l10n
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "bootstrap: installing ${missing[*]}" >&2
run_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "bootstrap: need root to install: ${missing[*]}" >&2; exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive
if ! run_root apt-get update -qq; then
  echo "bootstrap: apt-get update failed" >&2; exit 1
fi
if ! run_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "bootstrap: apt-get install failed for: ${missing[*]}" >&2; exit 1
fi
for p in "${missing[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    echo "bootstrap: package $p is still not installed" >&2; exit 1
  fi
done
