#!/usr/bin/env bash
# Runs one libFuzzer target of build-fuzz/ (cmake --preset fuzz && cmake --build --preset fuzz)
# for the given number of seconds (default 600). The committed seeds in fuzz/corpus/<target>
# are read; what the run learns goes to build-fuzz/fuzz-corpus/<target>, and inputs that crash
# to build-fuzz/fuzz-findings/<target>/ (each finding becomes a test once fixed).
#   scripts/fuzz.sh wordfile 600
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]   (targets: ls fuzz/corpus)}
seconds=${2:-600}
binary=build-fuzz/fuzz/fuzz_${target}
[ -x "$binary" ] || { echo "no $binary: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
mkdir -p "build-fuzz/fuzz-corpus/$target" "build-fuzz/fuzz-findings/$target"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz-findings/$target/" \
    "build-fuzz/fuzz-corpus/$target" "fuzz/corpus/$target"
