#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SECONDS SEEDS: a bounded libFuzzer run that leaves the seed folder untouched.
set -uo pipefail
fuzzer=$1 seconds=$2 seeds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "$seeds" >"$work/log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/log"
    for a in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
        [ -f "$a" ] && { echo "input that failed ($a):"; od -c "$a" | head -n 20; }
    done
else
    grep -E '^(Done|stat::number_of_executed_units)' "$work/log"
fi
exit "$status"
