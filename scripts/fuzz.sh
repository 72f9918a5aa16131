#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz, built in build/fuzz with clang, ASan and UBSan.
#   scripts/fuzz.sh SECONDS   runs every target for SECONDS (default 600) at once, each on a
#                             scratch copy of its corpus, and prints each one's executions and
#                             crashes; a crash leaves its input in build/fuzz/crashes/ (make it
#                             a corpus file once it is fixed)
#   scripts/fuzz.sh --suite   what the test command runs: every corpus replayed, then each
#                             target briefly (RUVU_FUZZ_SECONDS, 7 s each), through CTest
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${RUVU_FUZZ_BUILD:-build/fuzz}"

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer -fsanitize-ignorelist=$PWD/tests/fuzz/sanitizer_ignore.txt"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DRUVU_FUZZ=ON -DRUVU_BENCH=OFF -DRUVU_WERROR=OFF \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" >/dev/null
cmake --build "$build" --target ruvu_fuzz_targets
if [ "$seconds" = "--suite" ]; then
  exec ctest --test-dir "$build" -j 4 --output-on-failure
fi

crashes="$build/crashes"
mkdir -p "$crashes"
pids=()
targets=(ogg_mix wave_reader data_reader store_open)
for t in "${targets[@]}"; do
  scratch="$build/scratch-long/$t"
  mkdir -p "$scratch"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/$t-" \
    "$scratch" "tests/fuzz/$t" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$t.log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  found=$(find "$crashes" -name "$t-*" | wc -l)
  echo "$t: $runs executions, $found crashes (log: $build/fuzz-$t.log)"
done
exit $status
