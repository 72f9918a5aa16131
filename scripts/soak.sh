#!/usr/bin/env bash
# Plays every level with every ship on every difficulty, the level bot flying, under the
# AddressSanitizer, UBSan and LeakSanitizer build (preset asan), several runs at once, and
# reports the runs, the runs with sanitizer errors, and those with leaks.
#   scripts/soak.sh [JOBS]    (default: the number of processors)
# RUVU_SOAK_BUILD picks another sanitizer build folder; RUVU_SOAK_FPS the runs' frame rate
# (default 30: half the frames of a 60 fps run, the same game). Logs stay in <build>/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
build="${RUVU_SOAK_BUILD:-build/asan}"
fps="${RUVU_SOAK_FPS:-30}"

if [ -z "${RUVU_SOAK_BUILD:-}" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target ruvu
fi
ruvu="$build/src/ruvu"
out="$build/soak"
rm -rf "$out"
mkdir -p "$out"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export RUVU_AUDIO_DIR="${RUVU_AUDIO_DIR:-$PWD/$build/audio}"

levels=$("$ruvu" --list-scenes | tr -d '[]"' | tr ',' '\n' | grep '^Level')
# At most 20 minutes of game a run: every level ends well before.
frames=$((fps * 60 * 20))

run_one() {
  local level=$1 ship=$2 difficulty=$3 out=$4 ruvu=$5 fps=$6 frames=$7
  local name="$level-ship$ship-d$difficulty"
  local status=0
  "$ruvu" --headless --autoplay --scene "$level" --ship "$ship" --difficulty "$difficulty" \
    --fps "$fps" --frames "$frames" --seed 7 --store "$out/$name.db" \
    >"$out/$name.out" 2>"$out/$name.log" || status=$?
  echo "$status" >"$out/$name.status"
  rm -f "$out/$name.db" "$out/$name.db-wal" "$out/$name.db-shm"
}
export -f run_one

for level in $levels; do
  for ship in 0 1 2 3 4; do
    for difficulty in 0 1 2; do
      echo "$level $ship $difficulty"
    done
  done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" "$2" "'"$out"'" "'"$ruvu"'" "'"$fps"'" "'"$frames"'"'

runs=0 errors=0 leaks=0 failed=0
for status in "$out"/*.status; do
  name=$(basename "$status" .status)
  runs=$((runs + 1))
  log="$out/$name.log"
  if grep -q "ERROR: LeakSanitizer" "$log"; then
    leaks=$((leaks + 1))
    echo "leak: $name (see $log)"
  fi
  if grep -qE "ERROR: AddressSanitizer|runtime error:" "$log"; then
    errors=$((errors + 1))
    echo "error: $name (see $log)"
  elif [ "$(cat "$status")" != 0 ] && ! grep -q "ERROR: LeakSanitizer" "$log"; then
    failed=$((failed + 1))
    echo "exit $(cat "$status"): $name (see $log)"
  fi
done
outcomes=$(cat "$out"/*.out | grep -o '"outcome":"[a-z]*"' | sort | uniq -c | tr -s ' ' | tr '\n' ',')
echo "{\"runs\": $runs, \"errors\": $errors, \"leaks\": $leaks, \"otherFailures\": $failed}"
echo "outcomes: ${outcomes%,}"
[ "$errors" -eq 0 ] && [ "$leaks" -eq 0 ] && [ "$failed" -eq 0 ]
