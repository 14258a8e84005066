#!/bin/bash
# The check of scripts/wine32/run.sh: the status of a Windows program comes out of run.sh as its
# own, and a program that crashes gives one that is not 0, whichever way it crashes
# (build/windows/bin/crash-on-purpose.exe, tests/wine32/crash_on_purpose.cpp). A stack overflow
# beside another thread is the case Wine alone gets wrong (see run.sh). Under qemu-user, a fork
# qemu leaves stuck is done again. One line per case with the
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
expect "a child process's status comes through" is_status 7 spawn 7

# Under qemu-user (the preload library's fork hand-shake, see scripts/wine32/qemufix.c): a forked
# child stuck before it runs (qemu's, stood in for by the first child that creates the marker
# file) is killed and the fork done again, so the program runs on to its end. Without the
# hand-shake the run waits for that child for ever: the bound makes that a failure.
. scripts/wine32/env.sh
if [ -f "$VARIMOND_WINE_ROOT/needs-qemu" ]; then
    marker=$(mktemp -u)
    output=$(QEMUFIX_STALL_ONE_FORK="$marker" timeout 300 scripts/wine32/run.sh "$program" spawn 7 2>&1)
    seen=$?
    check "a fork left stuck is done again: status $seen" is_status 7 "$seen"
    check "the stuck child was there and was killed" \
        bash -c '[ -e "$1" ] && grep -q "qemufix: the child [0-9]* of fork stayed stuck" <<<"$2"' - "$marker" "$output"
    [ "$seen" -eq 7 ] || printf '     printed:\n%s\n' "$output"
    rm -f "$marker"
fi
checks_summary
