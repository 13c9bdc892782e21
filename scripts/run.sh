#!/usr/bin/env bash
# Builds Vantplex (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${VANTPLEX_BUILD_DIR:-build}/bin/vantplex" "$@"
