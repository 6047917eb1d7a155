#!/usr/bin/env bash
# Runs every entry of a build's tests (each CTest entry: a test program, or a
# shard of one) many times, several at once, while busy loops keep every core
# of the machine busy, and prints the failures of each entry; a run that leaves
# a process behind counts as a failure too. A run that CTest counts as skipped
# (a case skipped for a reason the README names) is counted apart.
#   scripts/soak-tests.sh [--asan|--tsan] [--runs N] [--jobs J] [--load L] [REGEX]
#     --asan      the AddressSanitizer build (build-asan/), in the sanitizer
#                 environment of scripts/test.sh
#     --tsan      the ThreadSanitizer build (build-tsan/), in the same way;
#                 with neither, the normal build (build/)
#     --runs N    runs of each entry (default 20)
#     --jobs J    entries running at once (default 4)
#     --load L    busy loops beside them (default: one a core)
#     REGEX       the CTest names of the entries to run (default: every entry
#                 of the build)
# Everything it starts ends with it. Each run's output is kept in a folder
# named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build=build
runs=20
jobs=4
load="$(nproc)"
regex=''
while [ $# -gt 0 ]; do
  case "$1" in
    --asan) build=build-asan; . scripts/sanitizer-env.sh asan ;;
    --tsan) build=build-tsan; . scripts/sanitizer-env.sh tsan ;;
    --runs) runs="${2:?--runs N}"; shift ;;
    --jobs) jobs="${2:?--jobs J}"; shift ;;
    --load) load="${2:?--load L}"; shift ;;
    -*) echo "scripts/soak-tests.sh: unknown option \"$1\"" >&2; exit 2 ;;
    *) regex="$1" ;;
  esac
  shift
done
[ -d "$build" ] || { echo "scripts/soak-tests.sh: no $build/ (scripts/build.sh first)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen

mapfile -t programs < <(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: *//p' | grep -E -- "${regex:-.}" || true)
[ ${#programs[@]} -gt 0 ] || { echo "scripts/soak-tests.sh: no entry of $build/ matches ${regex:-anything}" >&2; exit 2; }
logs="$(mktemp -d "${TMPDIR:-/tmp}/soak-tests.XXXXXX")"

mkdir "$logs/sessions"

# The busy loops, each a process of its own, ended with the script; so is
# every process of a run still under way then (an interrupted script).
busy=()
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
end_all() {
  stop_load
  local session pid
  for session in $(ls "$logs/sessions"); do
    for pid in $(ps -o pid= -s "$session" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
  done
}
trap end_all EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$load"); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done

# One run of one program, in a session of its own: whatever of that session
# still runs once CTest has ended was left behind; it is named, and ended.
run_one() {
  local program="$1" run="$2" log="$logs/$1.$2.log" status=0 left
  setsid --wait ctest --test-dir "$build" -R "^${program}\$" -FA '.*' --output-on-failure >"$log" 2>&1 &
  local session=$!
  : >"$logs/sessions/$session"
  wait "$session" || status=$?
  left="$(ps -o pid=,args= -s "$session" 2>/dev/null || true)"
  if [ -n "$left" ]; then
    printf 'left behind:\n%s\n' "$left" >>"$log"
    local pid
    for pid in $(ps -o pid= -s "$session" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
    status=99
  fi
  rm -f "$logs/sessions/$session"
  if [ "$status" -ne 0 ]; then echo "$program $run FAILED ($log)"
  elif grep -q '(Skipped)' "$log"; then echo "$program $run skipped ($log)"
  else echo "$program $run passed"; fi
}
export -f run_one
export build logs

echo "== ${#programs[@]} entries, $runs runs each, $jobs at once, $load busy loops ($build)"
started=$SECONDS
for run in $(seq "$runs"); do
  for program in "${programs[@]}"; do printf '%s %s\n' "$program" "$run"; done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' | tee "$logs/results"
stop_load

echo "== Failures and skips per entry (of $runs runs; $((SECONDS - started)) s)"
failed=0
for program in "${programs[@]}"; do
  n="$(grep -c "^$program [0-9]* FAILED" "$logs/results" || true)"
  k="$(grep -c "^$program [0-9]* skipped" "$logs/results" || true)"
  printf '%-24s %s failed' "$program" "$n"
  [ "$k" -eq 0 ] || printf ', %s skipped' "$k"
  printf '\n'
  failed=$((failed + n))
done
echo "The runs' output: $logs"
[ "$failed" -eq 0 ]
