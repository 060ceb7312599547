#!/usr/bin/env bash
# Fuzzes one reader of outside data for a while: tools/fuzz.sh NAME [SECONDS] [libFuzzer options...]
# NAME is a target of fuzz/ (strings, page_texts, options, clip_library, atlas_json, zip_pack, ...).
# New inputs go to build/fuzz/corpus-NAME, seeded from the repository's fuzz/corpus/NAME; a crash
# leaves its input in build/fuzz/ as crash-*. Builds the fuzz preset (clang, libFuzzer) first.
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: tools/fuzz.sh NAME [SECONDS] [libFuzzer options...]}"
seconds="${2:-300}"
shift $(( $# >= 2 ? 2 : 1 ))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$name"
work="build/fuzz/corpus-$name"
mkdir -p "$work"
cd build/fuzz
exec ../../tools/test-env.sh "./fuzz_$name" "corpus-$name" "../../fuzz/corpus/$name" \
    -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 "$@"
