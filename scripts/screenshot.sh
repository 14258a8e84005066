#!/bin/bash
# Takes the pictures of the stand-in host's window on the Xvfb display under Wine: docs/menu.png,
# the module's menu open with its Take-off Trim popup, and docs/settings.png, its settings dialog
# open over the window. A sample aircraft is loaded and a joystick with a hat attached, every
# button role chosen on it (the trim switch on the hat's up and down), so that the dialog's texts
# are real ones; its line shows a Save Current Trim. Run as root on a fresh machine: it installs
# what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=build/screenshot-sim
scripts/sample-sim.sh "$sim"
mkdir -p docs
cat > "$sim/script.txt" <<'SCRIPT'
write modules\varimond.ini [varimond]\nTrimButton=0005\nTrimButtonJoystick=Demo Stick\nTakeoffTrimButton=0007\nTakeoffTrimButtonJoystick=Demo Stick\nTrimUpButton=0080\nTrimUpButtonJoystick=Demo Stick\nTrimDownButton=0082\nTrimDownButtonJoystick=Demo Stick\nTrimWithMouseWheel=1\nShowTrimPosition=1\n
make-aircraft aircraft\c172 20 - Cessna Skyhawk 172SP
joystick Demo Stick
hat-count 0 1
start
paint
run 300
screenshot menu.bmp MT
aircraft aircraft\c172 aircraft\c172\c172 20 Cessna Skyhawk 172SP
trim 2.5
tick 2
dialog 44450 Varimond Settings
  tick 2
  click 1033
  tick 2
  screenshot settings.bmp
  click Cancel
end-dialog
stop
SCRIPT
scripts/wine32/run.sh build/windows/bin/standin.exe --quiet "$(readlink -f "$sim")" \
    modules/varimond.dll "$(readlink -f "$sim/script.txt")"
# Without the PNG's date chunks a picture that did not change is the same file.
for picture in menu settings; do
    convert "$sim/$picture.bmp" -define png:exclude-chunks=date,time "docs/$picture.png"
done
echo "docs/menu.png and docs/settings.png written"
