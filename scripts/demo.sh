#!/bin/bash
# The main job: builds the release module and flies it in the stand-in host under Wine on a sample
# simulator folder (build/demo-sim) with a scripted joystick (demo/flight.txt): a timeline of
# ticks, inputs, the events the module sent and the resulting trim, then the module's log and its
# settings file, a plot of elevator and trim against time with the pilot's inputs marked
# (build/demo-sim/flight.png), and the trim inspector's report on the demo's aircraft.
# Run as root on a fresh machine: it installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=build/demo-sim
scripts/sample-sim.sh "$sim"
scripts/wine32/run.sh build/windows/bin/standin.exe --quiet "$(readlink -f "$sim")" \
    modules/varimond.dll "$(readlink -f demo/flight.txt)"
# The plot's title names the aircraft and the trim limit the module flew with, from its log.
log=$(tr -d '\r' < "$sim/modules/varimond.log")
aircraft=$(sed -n 's/^varimond:Changed trim variables for \(.*\)$/\1/p' <<<"$log" | tail -1)
limit=$(sed -n 's/^varimond:elevator trim limit = .* rad (\(.*\) deg)$/\1/p' <<<"$log" | tail -1)
# A button key of the flight's settings as the plot's inputs name it: joystick and input in
# decimal ("0 7" for 0007, "0 130" for 0082, hat #0 down).
input_of() {
    local hex
    hex=$(sed -n 's/.*\\n'"$1"'=\([0-9a-f]\{4\}\).*/\1/p' demo/flight.txt)
    echo "$((16#${hex:0:2})) $((16#${hex:2:2}))"
}
takeoff=$(input_of TakeoffTrimButton)
trim_up=$(input_of TrimUpButton)
trim_down=$(input_of TrimDownButton)
awk -v takeoff="$takeoff" -v trimUp="$trim_up" -v trimDown="$trim_down" -f demo/inputs.awk \
    "$sim/flight.csv" > "$sim/inputs.gp"
gnuplot -e "infile='$sim/flight.csv'; inputs='$sim/inputs.gp'; aircraft='${aircraft:-aircraft}'; limit='${limit:-unknown}'" \
    demo/plot.gnuplot > "$sim/flight.png"
echo
echo "plot of elevator, trim and the pilot's inputs: $sim/flight.png"
echo
echo "=== the trim inspector on the demo's aircraft (the limit the module flew with)"
scripts/wine32/run.sh build/windows/bin/varimond-inspector.exe "Z:$(readlink -f "$sim/aircraft")"
