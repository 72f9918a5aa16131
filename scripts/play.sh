#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset desktop
cmake --build --preset desktop --target ruvu ruvu_time_source
# The web time source on loopback for this session (the daily reward asks it for the day),
# stopped when the game ends. A port already taken means one is running: the game asks that one.
build/desktop/tools/time_source/ruvu_time_source --port 8642 >/dev/null 2>&1 &
time_source=$!
trap 'kill "$time_source" 2>/dev/null || true' EXIT
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/desktop/src/ruvu "$@"
  exit
fi
# No display: the bot flies the first level headless with ship 2 and prints the run's summary.
# It keeps its own store, so a player's progress is left alone.
demo_store="$(mktemp -d)/preferences.db"
build/desktop/src/ruvu --headless --autoplay --ship 2 --scene Level01 --store "$demo_store" "$@"
