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
# No display: the bot flies the first level headless with ship 2 and prints the run's summary.
# It keeps its own store, so a player's progress is left alone.
demo_store="$(mktemp -d)/preferences.db"
exec build/desktop/src/ruvu --headless --autoplay --ship 2 --scene Level01 --store "$demo_store" "$@"
