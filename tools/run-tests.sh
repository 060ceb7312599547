#!/usr/bin/env bash
# Installs what is missing, builds everything (release preset) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
preset="${PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The shipped data folders are read-only to the app and its tests: a test that writes into them
# would change what ships, so the run fails when their contents differ afterwards.
data_sum() { find _data _data_extra -type f -print0 2>/dev/null | sort -z | xargs -0 sha1sum | sha1sum; }
before=$(data_sum)
ctest --preset "$preset"
if [ "$(data_sum)" != "$before" ]; then
  echo "run-tests: the tests changed files under _data or _data_extra (git status shows which)" >&2
  exit 1
fi
