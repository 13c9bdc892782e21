#!/usr/bin/env bash
# Installs what is missing, then configures and builds Vantplex into build/ (or
# $VANTPLEX_BUILD_DIR). Arguments go to the first configure of that folder, e.g.
# -DVANTPLEX_SANITIZE=address,undefined.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
BUILD_DIR="${VANTPLEX_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$BUILD_DIR" --parallel "${VANTPLEX_JOBS:-$(nproc)}"
