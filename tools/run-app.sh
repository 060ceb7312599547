#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the book (headless when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target picturebook
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then args=(--headless "${args[@]}"); fi
exec build/release/picturebook "${args[@]}"
