#!/usr/bin/env bash
# Runs every benchmark program of a build, then prints each one's figures together, with its targets.
# Every figure with a target is also written as "name<TAB>value<TAB>target" lines to
# BUILD_DIR/bench/figures.tsv, for tools to read.
# Usage: scripts/bench.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: scripts/bench.sh BUILD_DIR}
programs=(frame_bench alloc_bench draw_bench startup_bench campaign_bench window_bench)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
figures="$build/bench/figures.tsv"
: >"$figures"
export LONGSHOT_BENCH_FIGURES=$figures

status=0
for p in "${programs[@]}"; do
    exe="$build/bench/$p"
    if [[ ! -x $exe ]]; then
        echo "bench: $exe is missing" >&2
        status=1
        continue
    fi
    echo "---- $p"
    if ! "$exe" --benchmark_color=false 2>&1 | tee -a "$log"; then
        echo "bench: $p failed" >&2
        status=1
    fi
done

echo
echo "================ Longshot's figures ================"
awk '/^== .* ==$/ {show = 1} /^$/ {show = 0} show' "$log"
missed=$(grep -c ' MISSED$' "$log" || true)
met=$(grep -c ' met$' "$log" || true)
echo
echo "targets met: $met, missed: $missed"
echo "figures for tools: $figures"
cat "$figures"
exit $status
