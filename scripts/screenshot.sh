#!/bin/bash
# Takes the picture of the stand-in host's window with the module's menu open, on the Xvfb display
# under Wine, into docs/menu.png. Run as root on a fresh machine: it installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=build/screenshot-sim
scripts/sample-sim.sh "$sim"
mkdir -p docs
printf 'start\npaint\nrun 300\nscreenshot menu.bmp M\nstop\n' > "$sim/script.txt"
scripts/wine32/run.sh build/windows/bin/standin.exe --quiet "$(readlink -f "$sim")" \
    modules/varimond.dll "$(readlink -f "$sim/script.txt")"
convert "$sim/menu.bmp" docs/menu.png
echo "docs/menu.png written"
