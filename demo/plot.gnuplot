# Elevator and trim against time from the demo's timeline (flight.csv).
set datafile separator ","
set terminal pngcairo size 900,420 font "sans,10"
set title "varimond demo: elevator and trim (20 degree trim limit)"
set xlabel "time (s), one tick every 50 ms"
set ylabel "degrees"
set grid
set key top left
plot infile using 2:3 skip 1 with lines lw 2 title "elevator", \
     infile using 2:4 skip 1 with steps lw 2 title "trim"
