# The pilot's inputs of the demo's timeline (flight.csv: tick, seconds, elevator_deg, trim_deg,
# sent, input) as gnuplot commands for demo/plot.gnuplot: a shaded span for each hold of a button,
# a labelled span for each capture of a new trim button, each take-off trim run and each dialog
# opened, and the data block $marks (seconds, trim after the input, kind: 1 trim-up key,
# 2 trim-down key, 3 wheel notch) for the marks of key steps and wheel notches; the count of each
# kind of input.
#
# An input comes on the row of the tick after it, several of them with "; " between them. A
# capture begins with the menu command Trim Button... (command 44444) and ends with the next
# button press, which becomes the trim button, or with Esc (keydown 27). Outside a capture a
# button held down is a hold: the demo presses no other button than its trim button. Fields are
# split at every comma: the demo's inputs hold none (the host quotes a field that has one).
# A press of the take-off trim button (takeoff: its joystick and button, "0 7") starts a run, a
# labelled span up to the last tick of the run of ticks that send the trim.
# A dialog block (dialog <command id> ... end-dialog) puts the command on the timeline, then each
# of its lines as an input; its last line closes the dialog (OK, Cancel or Esc: a block whose
# dialog stays open fails the script). Its span runs from the command to the last input of the
# dialog's own (controls, text, field, click, check, press) before the next dialog or the end.
# A button chosen in a dialog (its Trim Button...) would show as a hold: the demo's chooses none.
# usage: awk -v takeoff="0 7" -f inputs.awk flight.csv > inputs.gp
BEGIN {
    FS = ","; capturing = 0; last = 0; holds = 0; captures = 0; runs = 0; dialogs = 0
    inDialog = 0; markCount = 0
    split("controls text field click check press", names, " ")
    for (i in names)
        dialogCommand[names[i]] = 1
}
{ sub(/\r$/, "") }    # the host writes the CSV with Windows line ends
NR == 1 { next }
{
    count = split($6, inputs, "; ")
    for (i = 1; i <= count; i++)
        take(inputs[i], $2, $4)
    # A run sends the trim at every tick until it arrives; its span ends at the last of them.
    if (running && $2 > runFrom) {
        if ($5 ~ /EventTrimSet/) {
            runTo = $2
        } else {
            run(runFrom, runTo)
            running = 0
        }
    }
    last = $2
}
END {
    # What still goes on when the flight ends.
    if (capturing)
        capture(captureFrom, last, "capture")
    if (running)
        run(runFrom, runTo)
    if (inDialog)
        dialog(dialogFrom, dialogTo)
    for (button in holdFrom)
        hold(holdFrom[button], last, substr(button, index(button, " ") + 1))
    print "$marks << EOD"
    for (i = 1; i <= markCount; i++)
        print mark[i]
    print "EOD"
    printf "keyUps = %d\nkeyDowns = %d\nwheels = %d\nholds = %d\ncaptures = %d\nruns = %d\n" \
           "dialogs = %d\n", kindCount[1], kindCount[2], kindCount[3], holds, captures, runs,
           dialogs
}

function take(input, seconds, trim,    words, button) {
    split(input, words, " ")
    button = words[2] " " words[3]
    if (input == "key trim-up") {
        addMark(seconds, trim, 1)
    } else if (input == "key trim-down") {
        addMark(seconds, trim, 2)
    } else if (words[1] == "wheel") {
        addMark(seconds, trim, 3)
    } else if (words[1] == "dialog") {
        if (inDialog)
            dialog(dialogFrom, dialogTo)
        inDialog = 1
        dialogFrom = seconds
        dialogTo = seconds
    } else if (words[1] in dialogCommand) {
        if (inDialog)
            dialogTo = seconds
    } else if (words[1] == "command" && words[2] == 44444 && !capturing) {
        capturing = 1
        captureFrom = seconds
    } else if (words[1] == "keydown" && words[2] == 27 && capturing) {
        capture(captureFrom, seconds, "capture cancelled")
        capturing = 0
    } else if (words[1] == "button" && words[4] == "down" && button == takeoff && !capturing) {
        running = 1
        runFrom = seconds
        runTo = seconds
    } else if (words[1] == "button" && words[4] == "down") {
        if (capturing) {
            capture(captureFrom, seconds, "capture: button #" words[3])
            capturing = 0
        } else {
            holdFrom[button] = seconds
        }
    } else if (words[1] == "button" && words[4] == "up" && (button in holdFrom)) {
        hold(holdFrom[button], seconds, words[3])
        delete holdFrom[button]
    }
}

function hold(from, to, button) {
    span(from, to, "hold #" button, "#3060d0", 0.97)
    holds++
}

function run(from, to) {
    span(from, to, "take-off trim run", "#008080", 0.85)
    runs++
}

function dialog(from, to) {
    span(from, to, "settings dialog", "#707070", 0.97)
    dialogs++
}

function capture(from, to, label) {
    span(from, to, label, "#c08000", 0.91)
    captures++
}

# A shaded span over the whole height of the plot, its label near the top.
function span(from, to, label, colour, height) {
    printf "set object rect from %s, graph 0 to %s, graph 1 behind fillcolor rgb \"%s\" " \
           "fillstyle transparent solid 0.15 noborder\n", from, to, colour
    printf "set label \"%s\" at %s, graph %s left offset 0.3, 0 textcolor rgb \"%s\"\n",
           label, from, height, colour
}

function addMark(seconds, trim, kind) {
    mark[++markCount] = seconds "," trim "," kind
    kindCount[kind]++
}
