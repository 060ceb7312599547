#!/usr/bin/env bash
# Runs a test binary with the environment every test expects: no real window or sound device,
# the source folder known, and fontconfig's one-time allocations not reported as leaks.
here="$(cd "$(dirname "$0")/.." && pwd)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export PB_SOURCE_DIR="${PB_SOURCE_DIR:-$here}"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$@"
