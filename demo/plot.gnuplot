# Elevator and trim against time from the demo's timeline (flight.csv), with the pilot's inputs:
# trim key steps, wheel notches and the trim switch's presses as marks on the trim at their tick;
# holds, the capture of a new trim button, the trim switch held until the trim runs, take-off
# trim runs (from the button or the menu) and the time a dialog is open as shaded spans
# (inputs.gp, written from the same CSV by demo/inputs.awk).
# usage: gnuplot -e "infile='flight.csv'; inputs='inputs.gp'; aircraft='...'; limit='20.0'" plot.gnuplot
set datafile separator ","
set terminal pngcairo size 1000,500 font "sans,10"
set title sprintf("varimond demo: elevator and trim of the %s, trim limit %s degrees either way", \
                  aircraft, limit)
set xlabel "time (s), a tick every 50 ms"
set ylabel "deflection (degrees, up is positive)"
set grid
set key below horizontal height 1.5 width 2
set offsets 0, 0, 0.8, 0.2
load inputs
# A key entry only for the kinds of input the flight has.
entry(count, text) = count > 0 ? text : ""
# The marks by kind (inputs.awk): trim-up key, trim-down key, wheel notch, trim switch up, trim
# switch down; up and down as triangles that point so, the keys' red, the switch's blue.
markType(kind) = kind == 1 || kind == 4 ? 9 : kind == 2 || kind == 5 ? 11 : 7
markColour(kind) = kind == 3 ? 0x000000 : kind >= 4 ? 0x0050c0 : 0xd00000
plot infile using 2:3 skip 1 with lines lw 2 lc rgb "#9400d3" title "elevator", \
     infile using 2:4 skip 1 with steps lw 2 lc rgb "#009e73" title "trim", \
     $marks using 1:2:(markType($3)):(markColour($3)) with points pt variable ps 1.5 \
         lc rgb variable notitle, \
     keyentry with points pt 9 ps 1.5 lc rgb "#d00000" title entry(keyUps, "trim-up key"), \
     keyentry with points pt 11 ps 1.5 lc rgb "#d00000" title entry(keyDowns, "trim-down key"), \
     keyentry with points pt 7 ps 1.5 lc rgb "#000000" title entry(wheels, "wheel notch"), \
     keyentry with points pt 9 ps 1.5 lc rgb "#0050c0" title entry(switchUps, "trim switch up"), \
     keyentry with points pt 11 ps 1.5 lc rgb "#0050c0" title entry(switchDowns, "trim switch down"), \
     keyentry with boxes fillstyle transparent solid 0.15 noborder lc rgb "#3060d0" \
         title entry(holds, "trim button held"), \
     keyentry with boxes fillstyle transparent solid 0.15 noborder lc rgb "#c08000" \
         title entry(captures, "Trim Button... capture"), \
     keyentry with boxes fillstyle transparent solid 0.15 noborder lc rgb "#008080" \
         title entry(runs, "take-off trim run"), \
     keyentry with boxes fillstyle transparent solid 0.15 noborder lc rgb "#d04080" \
         title entry(switchHolds, "trim switch held: the trim runs"), \
     keyentry with boxes fillstyle transparent solid 0.15 noborder lc rgb "#707070" \
         title entry(dialogs, "Settings... dialog open")
