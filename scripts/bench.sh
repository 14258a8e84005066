#!/bin/bash
# The module's figures, each against its target, in one table:
#   1. under Wine, the release module in the stand-in host (bench/wine, preset "windows"): every
#      figure measured side by side with its baseline, batches interleaved, medians of 31 rounds;
#   2. natively, Google Benchmark on the ".air" walk and the value parsers (bench/native, preset
#      "bench"), for the code that reads outside input.
# usage: scripts/bench.sh [--quick]    (--quick: 5 rounds of smaller batches, for a look)
# The output is also kept in build/bench-results.txt; bench/RESULTS.md holds a committed run.
set -euo pipefail
cd "$(dirname "$0")/.."
wine_args=()
case "${1:-}" in
    "") ;;
    --quick) wine_args=(--quick) ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
scripts/install-packages.sh
scripts/wine32/setup.sh >/dev/null
scripts/build.sh windows bench >/dev/null
mkdir -p build
{
    echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(uname -m) $(uname -r)"
    echo "32-bit code: $(if [ -f "${VARIMOND_WINE_ROOT:-$HOME/.cache/varimond/wine32}/needs-qemu" ]; then echo "Wine under qemu-user"; else echo "Wine"; fi) ($(wine --version 2>/dev/null || echo 'wine ?'))"
    echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "=== under Wine: the release module in the stand-in host"
    scripts/wine32/run.sh build/windows/bin/varimond-wine-bench.exe "${wine_args[@]}"
    echo
    echo "=== native (Google Benchmark): the .air walk over a 303-record flight model, the value parsers"
    build/bench/bench/native/varimond-native-bench --benchmark_min_time=0.2 2>&1 | grep -v '^\*\*\*'
} 2>&1 | tee build/bench-results.txt
