#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once in the normal build
# and once more under AddressSanitizer and UndefinedBehaviorSanitizer; the test
# programs whose code runs threads of its own (exchange, database, batch, foundation) run a
# third time under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
scripts/install-deps.sh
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

echo "== Tests (normal build)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp"
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")

echo "== Tests of the threaded programs under ThreadSanitizer"
# A report ends the program at once with a failing exit code, failing its test.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"
(cd build-tsan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
