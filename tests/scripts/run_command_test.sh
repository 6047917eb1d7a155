#!/usr/bin/env bash
# The README's run command builds the program and what it loads, and nothing
# else: it runs scripts/run.sh of the checkout with cmake and xvfb-run replaced
# by recorders on PATH, then reads what it asked them to do.
set -euo pipefail
src="${1:?usage: run_command_test.sh <source folder>}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
for tool in cmake xvfb-run; do
  cat >"$tmp/bin/$tool" <<REC
#!/usr/bin/env bash
printf '%s\n' "$tool \$*" >>"$tmp/calls"
REC
  chmod +x "$tmp/bin/$tool"
done
fail() { echo "FAIL: $*"; echo "--- calls:"; cat "$tmp/calls" 2>/dev/null || true; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tmp/bin:$PATH" bash "$src/scripts/run.sh" >"$tmp/out" 2>&1 ||
  fail "scripts/run.sh exited $? ($(cat "$tmp/out"))"

builds="$(grep '^cmake --build' "$tmp/calls" || true)"
[ -n "$builds" ] || fail "the run command built nothing"
while read -r line; do
  # Every build names its targets, and the only target is the program: the
  # program's own dependencies bring the server libraries and the program folder.
  case " $line " in
    *" --target PellucineDesk "*) ;;
    *) fail "a build of the run command is not of the program alone: $line" ;;
  esac
  targets="$(sed -n 's/.*--target \(.*\)/\1/p' <<<"$line")"
  [ "$targets" = "PellucineDesk" ] || fail "the run command builds more than the program: $targets"
done <<<"$builds"
grep -q '^xvfb-run .*PellucineDesk$' "$tmp/calls" || fail "the run command did not start the program"

# A wrong option is refused before anything is built.
: >"$tmp/calls"
if env -u DISPLAY PATH="$tmp/bin:$PATH" bash "$src/scripts/build.sh" --everything >"$tmp/out" 2>&1; then
  fail "scripts/build.sh took an unknown option"
fi
grep -q 'unknown option' "$tmp/out" || fail "scripts/build.sh did not name the unknown option: $(cat "$tmp/out")"
[ ! -s "$tmp/calls" ] || fail "scripts/build.sh ran cmake for an unknown option"
