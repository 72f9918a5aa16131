#!/usr/bin/env bash
# Fails when clang-format (the one scripts/setup.sh installs, with .clang-format) would change a
# tracked C++ file, and names the files. Every tracked file is formatted, so it checks them all;
# it takes about a second.
set -euo pipefail
cd "$(dirname "$0")/.."

count=$(git ls-files -- '*.cpp' '*.hpp' | wc -l)
if ! out=$(git ls-files -z -- '*.cpp' '*.hpp' |
    xargs -0 -P "$(nproc)" -n 25 clang-format --dry-run -Werror 2>&1); then
    files=$(grep -oE '^[^:]+\.[ch]pp:[0-9]+:[0-9]+: error' <<<"$out" | cut -d: -f1 | sort -u)
    if [ -z "$files" ]; then
        echo "$out" >&2 # clang-format itself failed
        exit 1
    fi
    echo "format check: clang-format would change these files:" >&2
    sed 's/^/  /' <<<"$files" >&2
    echo "fix them with: clang-format -i" $files >&2
    exit 1
fi
echo "format check: $count C++ files formatted"
