#!/bin/bash
# Every test of the project, on a fresh Debian machine (run as root: it installs what it needs).
#   1. the layers of src/ by their includes: each file includes only its folder and the floors
#      below it, and the includes form no circle: each file a case
#   2. the module file itself (PE32, exports, imports) and the inspector's imports, both binaries'
#      imports against Windows XP: each check a case
#   3. the pilots' zip, packed into a temporary folder by scripts/pack.sh and checked: each check
#      a case
#   4. native tests of the platform-free code (GoogleTest, AddressSanitizer, UBSan)
#   5. the release module in the stand-in host under Wine (GoogleTest)
#   6. a short fuzz pass over the ".air" walk, the value parsers and the take-off trims' section
#      (libFuzzer, about 80 s):
#      each fuzzer a case
#   7. scripts/wine32/run.sh itself, beside the fuzz pass (which keeps one core busy for a fixed
#      time): a Windows program's status, and its crash, come out of run.sh as a status (a program
#      that crashes on purpose, tests/wine32); under qemu-user, a forked child left stuck is done
#      again: each check a case
# Each stage prints its own count; the last line counts the cases of every stage:
# "N passed, N failed" (", N skipped" when some were skipped). A stage that ends without its
# summary line counts as one failed case, and so does a stage whose tool exits with an error
# after a summary without failures. The exit status is 1 on any failure. Stage outputs are kept
# in build/test-logs.
set -uo pipefail
cd "$(dirname "$0")/.."

prepare() {    # prepare <what> <command...>: a step the stages need; its failure ends the run
    local what="$1"; shift
    "$@" && return
    echo; echo "$what failed: no stage ran"
    echo "0 passed, 1 failed"
    exit 1
}
prepare "installing packages" scripts/install-packages.sh
prepare "the Wine set-up" scripts/wine32/setup.sh
prepare "the build" scripts/build.sh windows native
logs=build/test-logs
mkdir -p "$logs"

# The counts in a stage's output: GoogleTest's summary, or the "N passed, N failed" line of the
# module file checks and the fuzz stage. Prints "passed failed skipped", nothing without a summary.
summary_of() {    # summary_of gtest|plain <log>
    tr -d '\r' <"$2" | awk -v kind="$1" '
        # GoogleTest, also with --gtest_brief (which lists no failed test): the cases that ran,
        # less those that passed and those skipped, failed.
        kind == "gtest" && /^\[==========\] [0-9]+ tests? from .* ran\./ { ran = 1; total = $2 }
        kind == "gtest" && /^\[  PASSED  \] [0-9]+ tests?\./ { passed = $4 }
        kind == "gtest" && /^\[  SKIPPED \] [0-9]+ tests?[.,]/ { skipped = $4 }
        kind == "plain" && /^[0-9]+ passed, [0-9]+ failed$/ { ran = 1; passed = $1; failed = $3 }
        END {
            if (kind == "gtest") failed = total - passed - skipped
            if (ran) print passed + 0, failed + 0, skipped + 0
        }'
}

passed=0; failed=0; skipped=0; failures=()
log_of() { echo "$logs/${1// /-}.log"; }
# count <name> <gtest|plain> <exit status>: the stage's cases, read from its log, into the totals.
count() {
    local name="$1" kind="$2" status="$3" counts p f s
    counts=$(summary_of "$kind" "$(log_of "$name")")
    if [ -z "$counts" ]; then
        p=0; f=1; s=0
        echo "--- $name ended without its summary (exit status $status): one failed case"
    else
        read -r p f s <<<"$counts"
        if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
            f=1
            echo "--- $name exited with status $status after a summary without failures: one failed case"
        fi
    fi
    echo "--- $name: $p passed, $f failed$([ "$s" -gt 0 ] && echo ", $s skipped")"
    passed=$((passed + p)); failed=$((failed + f)); skipped=$((skipped + s))
    [ "$f" -gt 0 ] && failures+=("$name")
}
stage() {    # stage <name> <gtest|plain> <command...>
    local name="$1" kind="$2"; shift 2
    echo; echo "=== $name"
    "$@" 2>&1 | tee "$(log_of "$name")"
    count "$name" "$kind" "${PIPESTATUS[0]}"
}
# A stage beside the next one: it runs in the background into its log, which is shown and counted
# once it has ended (end_beside).
begin_beside() {    # begin_beside <name> <command...>
    local name="$1"; shift
    "$@" >"$(log_of "$name")" 2>&1 &
    beside=$!
}
end_beside() {    # end_beside <name> <gtest|plain>
    local status=0
    wait "$beside" || status=$?
    echo; echo "=== $1 (beside the stage before)"
    cat "$(log_of "$1")"
    count "$1" "$2" "$status"
}
stage "layers" plain tests/layers/check_layers.sh
stage "module file" plain tests/pe/check_module_pe.sh build/windows/bin/varimond.dll \
    build/windows/bin/varimond-inspector.exe
stage "release zip" plain tests/release/check_zip.sh
stage "native tests" gtest build/native/tests/native/varimond-native-tests --gtest_brief=1
stage "wine tests" gtest scripts/wine32/run.sh build/windows/bin/varimond-wine-tests.exe --gtest_brief=1
# The check of run.sh runs Wine (never beside the wine tests: the same prefix), the fuzz pass
# native fuzzers one at a time for a fixed time: the two share nothing but the machine.
begin_beside "wine runner" tests/wine32/check_run.sh
stage "short fuzz" plain scripts/fuzz.sh
end_beside "wine runner" plain

echo
[ $failed -gt 0 ] && echo "failed stages: ${failures[*]}"
echo "$passed passed, $failed failed$([ $skipped -gt 0 ] && echo ", $skipped skipped")"
[ $failed -eq 0 ]
