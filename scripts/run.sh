#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its bundled working
# database. Without a display it starts under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/PellucineDesk
fi
exec build/bin/PellucineDesk
