#!/usr/bin/env bash
# Plays the campaign bot through the game in one process (Release build, preset headless), or
# with --every-level the level bot through each level in turn, and checks that its memory stays
# flat: it prints the peak resident memory after each level, then a JSON line with the peak
# after the first level, the peak at the end and their ratio, and exits 1 when the ratio is
# over the limit (default 1.2).
#   scripts/memory_soak.sh [--every-level] [--frames N] [--limit X]
# (default: an hour of frames at 60 fps)
# RUVU_SOAK_BUILD names a headless build folder to use as it is, without building.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${RUVU_SOAK_BUILD:-build/headless}"

if [ -z "${RUVU_SOAK_BUILD:-}" ]; then
  cmake --preset headless >/dev/null
  cmake --build --preset headless --target ruvu_memory_soak
fi
exec "$build/bench/ruvu_memory_soak" "$@"
