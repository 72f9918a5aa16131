#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the tools need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libbox2d-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libcpp-httplib-dev libbrotli-dev zlib1g-dev libssl-dev
  nlohmann-json3-dev libstb-dev libhowardhinnant-date-dev
  emscripten nodejs
  libsdl2-dev libgles-dev libegl-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libvorbis-dev libogg-dev fonts-dejavu-core
  xvfb xauth chromium
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, playwright-core, at the version web/package-lock.json pins. It
# drives Debian's chromium, so it downloads no browser of its own.
web_dir="$(cd "$(dirname "$0")/../web" && pwd)"
if ! command -v npm >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends npm
fi
if ! (cd "$web_dir" && npm ls playwright-core >/dev/null 2>&1); then
  npm ci --prefix "$web_dir" --no-audit --no-fund
fi
