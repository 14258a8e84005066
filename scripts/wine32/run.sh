#!/bin/bash
# usage: run.sh program.exe [arguments]  -> the exit code of the Windows program.
# Runs it under Wine with a display of its own (Xvfb), then stops the wineserver of the prefix.
# Two runs must not share a prefix at the same time: the ending one stops the other's processes.
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/env.sh"
exe="$(readlink -f "$1")"; shift
cd "$(dirname "$exe")"
exec xvfb-run -a --server-args="-screen 0 1024x768x24" \
    sh -c 'wine "$@"; rc=$?; /usr/lib/wine/wineserver -k 2>/dev/null; exit $rc' sh "$exe" "$@"
