#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and its tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset headless
cmake --build --preset headless
# As many tests at once as this machine has cores (the preset's 8 is for a run by hand).
ctest --preset headless --parallel "$(nproc)"

# Hostile input: the libFuzzer targets replay their corpora and run a few seconds each.
bash scripts/fuzz.sh --suite

# The engine and the game must keep compiling for the browser, and the page must work in
# Chromium (the web build packages the audio the headless build made).
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web
ctest --preset web
