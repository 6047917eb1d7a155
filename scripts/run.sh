#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its bundled working
# database. Without a display it starts under a virtual one (Xvfb, 1280x1024),
# which nothing shows:
#   scripts/run.sh --display N   the virtual display is :N, and its access
#                                cookie is kept in build/xvfb.auth, so that
#                                other X programs can reach it while the
#                                program runs, e.g. a screenshot:
#     DISPLAY=:N XAUTHORITY=build/xvfb.auth import -window root shot.png
set -euo pipefail
cd "$(dirname "$0")/.."
display=""
if [ "${1:-}" = "--display" ]; then
  display="${2:?scripts/run.sh --display N: the display number is missing}"
  case "$display" in
    *[!0-9]*) echo "scripts/run.sh: the display number \"$display\" is not a number" >&2; exit 2 ;;
  esac
fi
scripts/install-deps.sh
scripts/build.sh --program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ -n "$display" ]; then
    exec xvfb-run -n "$display" -f "$PWD/build/xvfb.auth" -s "-screen 0 1280x1024x24" build/bin/PellucineDesk
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/PellucineDesk
fi
exec build/bin/PellucineDesk
