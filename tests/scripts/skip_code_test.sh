#!/usr/bin/env bash
# A test program's CTest entry fails whenever the program fails, also after
# its last case (a sanitizer's report at exit, a library's exit code after
# main), whether it skipped a case or not; a run that skipped a case and
# ended well counts as skipped, and a run of no case fails. The entries made
# here carry the rules the build gives its own entry of the program (read
# from the build's CTest) and run that program's cases that pass and skip.
set -euo pipefail
build="${1:?usage: skip_code_test.sh <build folder> <ctest> <entry>}"
ctest="${2:?}"
entry="${3:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && "$ctest" --show-only=json-v1 -R "^${entry}\$") >"$work/entry.json"

python3 - "$work" "$entry" <<'PY'
import json, sys
work = sys.argv[1]
name = sys.argv[2]
# The entry itself (the run also names the fixtures it needs).
tests = [t for t in json.load(open(work + "/entry.json"))["tests"] if t["name"] == name]
if len(tests) != 1:
    sys.exit("FAIL: the build has %d entries of that name" % len(tests))
entry = tests[0]
program = entry["command"][0]
props = {p["name"]: p["value"] for p in entry.get("properties", [])}
# The rules that decide how CTest counts the entry's end, and its environment.
ruled = ["SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION", "PASS_REGULAR_EXPRESSION",
         "FAIL_REGULAR_EXPRESSION", "WILL_FAIL", "ENVIRONMENT"]

def arg(v):
    return "[==[" + str(v) + "]==]"

def value(v):
    if isinstance(v, list):
        return " ".join(arg(x) for x in v)
    if isinstance(v, bool):
        return "ON" if v else "OFF"
    return arg(v)

# name: the cases run, whether the process then ends with exit code 23.
rows = [
    ("skips_then_fails", "CiGuardChild.DISABLED_Skips", True),
    ("passes_then_fails", "CiGuard.SkipsOutsideCiAndFailsInCiSayingWhy", True),
    ("skips", "CiGuardChild.DISABLED_Skips", False),
    ("passes", "CiGuard.SkipsOutsideCiAndFailsInCiSayingWhy", False),
    ("runs_no_case", "CiGuardChild.NoSuchCase", False),
]
with open(work + "/CTestTestfile.cmake", "w") as out:
    for name, cases, failsAfter in rows:
        args = [program, "--gtest_also_run_disabled_tests", "--gtest_filter=" + cases]
        # Outside CI, where the skip is allowed.
        command = ["env", "-u", "CI"]
        if failsAfter:
            command += ["sh", "-c", '"$0" "$@"; exit 23']
        out.write("add_test(%s %s)\n" % (name, " ".join(arg(a) for a in command + args)))
        for p in ruled:
            if p in props:
                out.write("set_tests_properties(%s PROPERTIES %s %s)\n" % (name, p, value(props[p])))
PY

cd "$work"
set +e
"$ctest" --no-tests=error >"$work/out" 2>&1
set -e
fail=0
expect() {
  if ! grep -Eq "Test +#[0-9]+: $1 \.+ *$2" "$work/out"; then
    echo "FAIL: the entry $1 is not counted \"$2\""
    fail=1
  fi
}
expect skips_then_fails '\*\*\*Failed'
expect passes_then_fails '\*\*\*Failed'
expect skips '\*\*\*Skipped'
expect passes 'Passed'
expect runs_no_case '\*\*\*Failed'
if [ "$fail" -ne 0 ]; then
  echo "--- the entries' run:"
  cat "$work/out"
  exit 1
fi
echo "every entry counted as its program ended"
