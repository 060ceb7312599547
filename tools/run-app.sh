#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the book (headless when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target picturebook
# The app itself runs headless when there is no display.
exec build/release/picturebook "$@"
