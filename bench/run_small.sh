#!/usr/bin/env bash
# Runs one bench at a small size, as a test: it passes when the bench runs to
# its end (exit status 0) and gives its table line. The figures are not held
# to their goals here: the timed runs are scripts/bench.sh's.
#   run_small.sh [--no-row] <bench> [arguments...]
set -uo pipefail
want_row=1
if [ "${1:-}" = "--no-row" ]; then want_row=0; shift; fi
out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
if [ $status -ne 0 ]; then echo "FAIL: $(basename "$1") exited with status $status"; exit 1; fi
if [ $want_row -eq 1 ] && ! grep -q '^@row' <<<"$out"; then
  echo "FAIL: $(basename "$1") gave no table line"; exit 1
fi
exit 0
