#!/bin/bash
# usage: sample-sim.sh <folder>
# Installs what is missing, sets Wine up, builds the release module and the stand-in host, and lays
# out a fresh simulator folder with the module in its "modules" folder (used by the demo and the
# screenshot). Run as root on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
sim="$1"
scripts/install-packages.sh
scripts/wine32/setup.sh >/dev/null
scripts/build.sh windows >/dev/null
rm -rf "$sim"; mkdir -p "$sim/modules" "$sim/aircraft"
cp build/windows/bin/varimond.dll "$sim/modules/"
