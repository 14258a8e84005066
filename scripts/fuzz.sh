#!/bin/bash
# Fuzzes the code that reads outside input: the ".air" walk (air_records_fuzz) and the parsers of
# INI values (value_parse_fuzz), with libFuzzer, AddressSanitizer and UBSan (preset "fuzz").
#   scripts/fuzz.sh          short pass, about a minute in all (a stage of scripts/test.sh)
#   scripts/fuzz.sh --long   10 million executions of each fuzzer
# The seed corpus is written by make_fuzz_seeds; what the fuzzers find goes to build/fuzz/corpus,
# a crash or a hang (10 s for one input) to build/fuzz/artifacts, and ends the script with an error.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=short
case "${1:-}" in
    "") ;;
    --long) mode=long ;;
    *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac

scripts/build.sh fuzz >/dev/null
bin=build/fuzz/bin
corpus=build/fuzz/corpus
artifacts=build/fuzz/artifacts
rm -rf "$corpus/seeds"
mkdir -p "$corpus/air" "$corpus/values" "$artifacts"
"$bin/make_fuzz_seeds" "$corpus/seeds"

fuzz() {    # fuzz <fuzzer> <corpus name> <libFuzzer options...>
    local fuzzer="$1" name="$2"; shift 2
    echo "--- $fuzzer ($mode)"
    "$bin/$fuzzer" "$corpus/$name" "$corpus/seeds/$name" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$fuzzer-" -print_final_stats=1 "$@" 2>&1 |
        grep -E '^(Done|stat::|INFO: seed corpus|==[0-9]+==|SUMMARY|air_records_fuzz|value_parse_fuzz|.*(ERROR|BINGO|Test unit written))' || true
    return "${PIPESTATUS[0]}"
}

if [ $mode = long ]; then
    fuzz air_records_fuzz air -dict=fuzz/air_records.dict -max_len=8192 -runs=10000000
    fuzz value_parse_fuzz values -max_len=15 -runs=10000000
else
    fuzz air_records_fuzz air -dict=fuzz/air_records.dict -max_len=8192 -max_total_time=40
    fuzz value_parse_fuzz values -max_len=15 -max_total_time=20
fi
echo "fuzzing: no crash, no hang"
