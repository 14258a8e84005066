#!/bin/bash
# The check of scripts/wine32/run.sh: the status of a Windows program comes out of run.sh as its
# own, and a program that crashes gives one that is not 0, whichever way it crashes
# (build/windows/bin/crash-on-purpose.exe, tests/wine32/crash_on_purpose.cpp). A stack overflow
# beside another thread is the case Wine alone gets wrong (see run.sh). One line per case with the
# status seen, "N passed, N failed" at the end: a stage of scripts/test.sh.
set -uo pipefail
cd "$(dirname "$0")/../.."
. tests/checks.sh
program=build/windows/bin/crash-on-purpose.exe

is_status() { [ "$2" -eq "$1" ]; }
is_not_zero() { [ "$1" -ne 0 ]; }

# expect <description> <is_status N | is_not_zero> <arguments of the program...>
expect() {
    local what="$1" test="$2" want=()
    shift 2
    [ "$test" = is_status ] && { want=("$1"); shift; }
    local output seen
    output=$(scripts/wine32/run.sh "$program" "$@" 2>&1)
    seen=$?
    check "$what: status $seen" "$test" "${want[@]}" "$seen"
    "$test" "${want[@]}" "$seen" || printf '     run.sh %s %s printed:\n%s\n' "$program" "$*" "$output"
}

expect "a program's own status comes through" is_status 3 exit 3
expect "a program that ends well gives 0" is_status 0 exit 0
expect "an access violation is not 0" is_not_zero access-violation
expect "a stack overflow is not 0" is_not_zero stack-overflow
expect "a stack overflow while another thread outlives it is not 0" is_not_zero stack-overflow-beside-thread
checks_summary
