#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset desktop
cmake --build --preset desktop --target ruvu
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/desktop/src/ruvu "$@"
fi
# No display: fly the first level headless and print its summary.
exec build/desktop/src/ruvu --headless --scene Level01 --frames 3600 "$@"
