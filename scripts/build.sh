#!/usr/bin/env bash
# Configures and builds everything into build/ (program folder: build/bin).
#   scripts/build.sh           the normal build
#   scripts/build.sh --asan    the same sources under AddressSanitizer and
#                              UndefinedBehaviorSanitizer, into build-asan/
# PD_BUILD_JOBS sets how many compilations run at once (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${PD_BUILD_JOBS:-$(nproc)}"
# Compiler cache entries keyed by paths inside the checkout, so that another
# clone of the repository reuses them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
dir=build
extra=()
if [ "${1:-}" = "--asan" ]; then
  dir=build-asan
  extra=(-DPD_SANITIZE=ON)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs"
