#!/bin/bash
# usage: run.sh program.exe [arguments]  -> the exit code of the Windows program.
# Runs it under Wine with a display of its own (Xvfb), then stops the wineserver of the prefix.
# Two runs must not share a prefix at the same time: the ending one stops the other's processes.
#
# A program that crashes gives a non-zero status. An unhandled exception ends the process with
# the exception's code (its low byte: 5 for an access violation). A stack overflow with no stack
# left to raise the exception on does not: Wine ends only the thread it happened in, and the
# process lives on with its other threads and exits with the status of the last one to end, 0 as
# often as not. Wine says so on its "virtual" error channel ("err:virtual:virtual_setup_exception
# stack overflow ..."), which stays on here: such a line, from the program or a process it started,
# makes a status of 0 into 1, what Wine gives when that thread was the last.
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/env.sh"
exe="$(readlink -f "$1")"; shift
cd "$(dirname "$exe")"
export WINEDEBUG="$WINEDEBUG,err+virtual"

# In the display xvfb-run made: the program's standard error goes on through sed unchanged, and
# the lines of a thread Wine ended are kept apart. The wineserver and Wine's own processes hold
# that stream too, so it ends only once they are stopped.
run_in_display() {
    local ended status
    ended=$(mktemp)
    wine "$@" 2> >(sed -u "\\|:err:virtual:virtual_setup_exception |w $ended" >&2)
    status=$?
    /usr/lib/wine/wineserver -k 2>/dev/null
    wait $!
    if [ "$status" -eq 0 ] && [ -s "$ended" ]; then
        echo "run.sh: Wine ended a thread of $(basename "$1") on a stack overflow: exit status 1, not 0" >&2
        status=1
    fi
    rm -f "$ended"
    return "$status"
}
# xvfb-run is a POSIX shell script, which passes no exported bash function on: the function goes
# as text.
exec xvfb-run -a --server-args="-screen 0 1024x768x24" \
    bash -c "$(declare -f run_in_display); run_in_display \"\$@\"" bash "$exe" "$@"
