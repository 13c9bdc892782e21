#!/usr/bin/env bash
# Builds Vantplex and its tests (installing what is missing) and runs the whole suite headless.
# Arguments go to the first configure of the build folder (see scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
cd "${VANTPLEX_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "${VANTPLEX_JOBS:-$(nproc)}" --timeout 600
