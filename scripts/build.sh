#!/usr/bin/env bash
# Configures and builds into build/ (program folder: build/bin).
#   scripts/build.sh            everything: the program, its tests, benches and
#                               fuzz targets
#   scripts/build.sh --program  the program and what it loads at run time (the
#                               two server libraries and the program folder with
#                               its working database and help), nothing else
#   scripts/build.sh --asan     everything under AddressSanitizer and
#                               UndefinedBehaviorSanitizer, into build-asan/
#   scripts/build.sh --tsan     the test programs marked THREADED in
#                               tests/CMakeLists.txt (exchange, database, batch, foundation)
#                               under ThreadSanitizer, into build-tsan/
# PD_BUILD_JOBS sets how many compilations run at once (default: all cores).
# PD_WERROR=ON makes every compiler warning an error; it is on by default when
# CI is set (to anything but "", "0" or "false"), off otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${PD_BUILD_JOBS:-$(nproc)}"
# Compiler cache entries keyed by paths inside the checkout, so that another
# clone of the repository reuses them.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The three builds (and the warnings-as-errors variants of their commands) fill
# more than ccache's default 5 GB; a smaller cache evicts entries mid-run.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
dir=build
extra=()
targets=()
for arg in "$@"; do
  case "$arg" in
    --asan) dir=build-asan; extra=(-DPD_SANITIZE=ON) ;;
    --tsan) dir=build-tsan; extra=(-DPD_TSAN=ON); targets=(--target pd_threaded_tests) ;;
    --program) targets=(--target PellucineDesk) ;;
    *) echo "scripts/build.sh: unknown option \"$arg\" (--program, --asan, --tsan)" >&2; exit 2 ;;
  esac
done
werror="${PD_WERROR:-}"
if [ -z "$werror" ]; then
  case "${CI:-}" in ""|0|false) werror=OFF ;; *) werror=ON ;; esac
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPD_WERROR="$werror" "${extra[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
