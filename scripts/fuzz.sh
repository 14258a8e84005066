#!/bin/bash
# Fuzzes the code that reads outside input: the ".air" walk (air_records_fuzz), the parsers of
# INI values (value_parse_fuzz) and the reader of the take-off trims' section
# (takeoff_trim_section_fuzz), with libFuzzer, AddressSanitizer and UBSan (preset "fuzz").
#   scripts/fuzz.sh          short pass, about 80 s in all (a stage of scripts/test.sh)
#   scripts/fuzz.sh --long   10 million executions of each fuzzer
# The seed corpus is written by make_fuzz_seeds; what the fuzzers find goes to build/fuzz/corpus.
# Each fuzzer is one case: it fails when libFuzzer ends with an error (a crash or overrun, a leak,
# an input slower than 10 s, more than 2 GB of memory); its report and the path of the input it
# wrote to build/fuzz/artifacts are printed, its whole output is in build/fuzz/logs. The last line
# is "N passed, N failed" over the fuzzers; the exit status is 1 when one failed.
#
# To watch the stage fail: VARIMOND_FUZZ_FAIL=crash (or leak, timeout, oom) runs failing_fuzz
# first, a fuzzer that fails that way on its first input:
#   VARIMOND_FUZZ_FAIL=crash scripts/fuzz.sh      # or the same before scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mode=short
case "${1:-}" in
    "") ;;
    --long) mode=long ;;
    *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac

mkdir -p build
if ! scripts/build.sh fuzz >build/fuzz-build.log 2>&1; then
    cat build/fuzz-build.log
    echo "the fuzzers did not build"
    exit 1
fi
bin=build/fuzz/bin
corpus=build/fuzz/corpus
artifacts=build/fuzz/artifacts
logs=build/fuzz/logs
rm -rf "$corpus/seeds" "$corpus/failing"
mkdir -p "$corpus/air" "$corpus/values" "$corpus/sections" "$corpus/failing" "$artifacts" "$logs"
"$bin/make_fuzz_seeds" "$corpus/seeds"

passed=0; failed=0; failures=()
fuzz() {    # fuzz <fuzzer> <corpus name> <libFuzzer options...>
    local fuzzer="$1" name="$2"; shift 2
    local log="$logs/$fuzzer.log" status=0
    local corpora=("$corpus/$name")
    [ -d "$corpus/seeds/$name" ] && corpora+=("$corpus/seeds/$name")
    echo "--- $fuzzer ($mode)"
    "$bin/$fuzzer" "${corpora[@]}" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$fuzzer-" -print_final_stats=1 "$@" >"$log" 2>&1 || status=$?
    grep -E '^(Done|stat::|INFO: seed corpus|==[0-9]+==|SUMMARY|[a-z_]+_fuzz:|.*(ERROR|ALARM|BINGO|Test unit written))' \
        "$log" || true
    if [ $status -eq 0 ]; then
        echo "ok   $fuzzer"
        passed=$((passed + 1))
        return
    fi
    local input
    input=$(sed -n 's/.*Test unit written to \([^ ]*\).*/\1/p' "$log" | tail -n 1)
    echo "FAIL $fuzzer: exit status $status; full output: $log"
    if [ -n "$input" ]; then
        local replay="$bin/$fuzzer $input"
        [ "$fuzzer" = failing_fuzz ] && replay="VARIMOND_FUZZ_FAIL=$VARIMOND_FUZZ_FAIL $replay"
        echo "     input: $input   (replay: $replay)"
    else
        echo "     no input was written"
    fi
    failed=$((failed + 1)); failures+=("$fuzzer")
}

case "${VARIMOND_FUZZ_FAIL:-}" in
    "") ;;
    crash|leak|timeout|oom) VARIMOND_FUZZ_FAIL="$VARIMOND_FUZZ_FAIL" fuzz failing_fuzz failing -runs=1000 ;;
    *) echo "VARIMOND_FUZZ_FAIL must be crash, leak, timeout or oom" >&2; exit 2 ;;
esac
if [ $mode = long ]; then
    fuzz air_records_fuzz air -dict=fuzz/air_records.dict -max_len=8192 -runs=10000000
    fuzz value_parse_fuzz values -max_len=400 -runs=10000000
    fuzz takeoff_trim_section_fuzz sections -max_len=4096 -runs=10000000
else
    fuzz air_records_fuzz air -dict=fuzz/air_records.dict -max_len=8192 -max_total_time=40
    fuzz value_parse_fuzz values -max_len=400 -max_total_time=20
    fuzz takeoff_trim_section_fuzz sections -max_len=4096 -max_total_time=20
fi

[ $failed -gt 0 ] && echo "failed fuzzers: ${failures[*]}"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
