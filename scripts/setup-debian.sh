#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzz targets need. Safe to run again.
# Headless runs draw with OpenGL ES 2 over EGL: libEGL and Mesa's drivers (llvmpipe where there is no GPU).
# The fuzz preset needs clang and its runtimes (libFuzzer, ASan, UBSan: libclang-rt-14-dev).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libmpg123-dev
  libegl1 libegl-mesa0 libgles2 libgl1 libgl1-mesa-dri
  libpugixml-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
  libsqlite3-dev sqlite3 zlib1g-dev uuid-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev libgmp-dev
  valgrind lame
  clang libclang-rt-14-dev
  libfreetype-dev librsvg2-dev libcairo2-dev libstb-dev fonts-lato fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
