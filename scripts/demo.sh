#!/bin/bash
# The main job: builds the release module and runs it in the stand-in host under Wine on a sample
# simulator folder (build/demo-sim), showing what it does: host events with the resulting trim,
# the menu bar, the module's log and its settings file. Run as root on a fresh machine: it
# installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/wine32/setup.sh >/dev/null
scripts/build.sh windows >/dev/null
sim=build/demo-sim
rm -rf "$sim"; mkdir -p "$sim/modules" "$sim/aircraft"
cp build/windows/bin/varimond.dll "$sim/modules/"
scripts/wine32/run.sh build/windows/bin/standin.exe "$(readlink -f "$sim")" modules/varimond.dll \
    "$(readlink -f demo/flight.txt)"
