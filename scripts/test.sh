#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once in the normal build
# and once more under AddressSanitizer and UndefinedBehaviorSanitizer; the test
# programs whose code runs threads of its own (exchange, database, batch, foundation) run a
# third time under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
scripts/install-deps.sh
# A compiler warning fails the build.
export PD_WERROR="${PD_WERROR:-ON}"
# The three builds share the compiler cache and the cores: three eighths each
# to the two whole builds, a quarter to the smaller ThreadSanitizer one.
share() { local n=$(( $(nproc) * $1 / 8 )); echo $(( n > 0 ? n : 1 )); }
PD_BUILD_JOBS=$(share 3) scripts/build.sh > build-normal.log 2>&1 &
normal=$!
PD_BUILD_JOBS=$(share 3) scripts/build.sh --asan > build-asan.log 2>&1 &
asan=$!
PD_BUILD_JOBS=$(share 2) scripts/build.sh --tsan > build-tsan.log 2>&1 &
tsan=$!
status=0
wait $normal || { cat build-normal.log; status=1; }
wait $asan || { cat build-asan.log; status=1; }
wait $tsan || { cat build-tsan.log; status=1; }
[ $status -eq 0 ] || exit 1
# The print queue the print tests send a form to (a PDF queue).
scripts/start-cups.sh

# A build with no test entries fails its run (--no-tests=error).
echo "== Tests (normal build)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure --parallel "$(nproc)")

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
. scripts/sanitizer-env.sh asan
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure --parallel "$(nproc)")

echo "== Tests of the threaded programs under ThreadSanitizer"
. scripts/sanitizer-env.sh tsan
(cd build-tsan && QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure --parallel "$(nproc)")
