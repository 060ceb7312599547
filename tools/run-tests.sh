#!/usr/bin/env bash
# Installs what is missing, builds everything (release preset) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
preset="${PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
