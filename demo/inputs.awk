# The pilot's inputs of the demo's timeline (flight.csv: tick, seconds, elevator_deg, trim_deg,
# sent, input) as gnuplot commands for demo/plot.gnuplot: a shaded span for each hold of a button
# and each push of the trim switch held long enough to run the trim, a labelled span for each
# capture of a new trim button, each take-off trim run and each dialog opened, and the data block
# $marks (seconds, trim after the input, kind: 1 trim-up key, 2 trim-down key, 3 wheel notch,
# 4 trim switch up, 5 trim switch down) for the marks of key steps, wheel notches and the
# switch's presses; the count of each kind of input.
#
# An input comes on the row of the tick after it, several of them with "; " between them. A
# joystick's input is a button or a hat's direction, as the module numbers them: "0 7" is button
# #7 of joystick 0, "0 130" (0x82) hat #0 down; a hat's position says which of its directions
# are pushed (a diagonal pushes both of its neighbours), and a direction newly pushed is a press,
# one let go a release. A capture begins with the menu command Trim Button... (command 44444)
# and ends with the next press, which becomes the trim button (a hat's press only when the hat
# rests on a main direction: a capture takes no diagonal), or with Esc (keydown 27). Outside a
# capture a press of the take-off trim button starts a run, a press of a trim switch's direction
# is a mark (and a span up to its release when held past the 400 ms after which the trim runs),
# and any other press is a hold: the demo presses no input but its buttons. Fields are split at
# every comma: the demo's inputs hold none (the host quotes a field that has one).
# A take-off trim run, begun by the take-off trim button's press (takeoff, from TakeoffTrimButton)
# or by Run to Take-off Trim (command 44453), is a labelled span up to the last tick of the run of
# ticks that send the trim.
# A dialog block (dialog <command id> ... end-dialog) puts the command on the timeline, then each
# of its lines as an input; its last line closes the dialog (OK, Cancel or Esc: a block whose
# dialog stays open fails the script). Its span runs from the command to the last input of the
# dialog's own (controls, text, field, click, check, press) before the next dialog or the end.
# A button chosen in a dialog (its Trim Button...) would show as a press: the demo's chooses none.
# usage: awk -v takeoff="0 7" -v trimUp="0 128" -v trimDown="0 130" -f inputs.awk flight.csv > inputs.gp
BEGIN {
    FS = ","; capturing = 0; last = 0; holds = 0; captures = 0; runs = 0; dialogs = 0
    switchHolds = 0; inDialog = 0; markCount = 0
    split("controls text field click check press", names, " ")
    for (i in names)
        dialogCommand[names[i]] = 1
    split("up right down left", directionName, " ")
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
            run(runFrom, runTo, runLabel)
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
        run(runFrom, runTo, runLabel)
    if (inDialog)
        dialog(dialogFrom, dialogTo)
    for (input in holdFrom)
        hold(holdFrom[input], last, input)
    for (input in switchFrom)
        switchPushed(switchFrom[input], last, input)
    print "$marks << EOD"
    for (i = 1; i <= markCount; i++)
        print mark[i]
    print "EOD"
    printf "keyUps = %d\nkeyDowns = %d\nwheels = %d\nholds = %d\ncaptures = %d\nruns = %d\n" \
           "dialogs = %d\nswitchUps = %d\nswitchDowns = %d\nswitchHolds = %d\n",
           kindCount[1], kindCount[2], kindCount[3], holds, captures, runs, dialogs,
           kindCount[4], kindCount[5], switchHolds
}

function take(input, seconds, trim,    words) {
    split(input, words, " ")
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
    } else if (words[1] == "command" && words[2] == 44453 && !capturing) {
        startRun(seconds, "Run to Take-off Trim")
    } else if (words[1] == "keydown" && words[2] == 27 && capturing) {
        capture(captureFrom, seconds, "capture cancelled")
        capturing = 0
    } else if (words[1] == "button" && words[4] == "down") {
        press(words[2] " " words[3], seconds, trim)
    } else if (words[1] == "button" && words[4] == "up") {
        release(words[2] " " words[3], seconds)
    } else if (words[1] == "hat") {
        moveHat(words[2], words[3], words[4], seconds, trim)
    }
}

# A hat's new position: each of its directions newly pushed is a press, each let go a release.
# A capture takes the main direction the hat comes to rest on, never a diagonal (left by way of
# up-left is left, once the hat rests there).
function moveHat(joystick, hat, position, seconds, trim,    pushed, rest, direction, input) {
    split("", pushed)
    rest = hatDirections(position, pushed)
    for (direction = 0; direction < 4; direction++) {
        input = joystick " " (128 + hat * 4 + direction)
        if ((direction in pushed) && !(input in down))
            press(input, seconds, trim)
        else if (!(direction in pushed) && (input in down))
            release(input, seconds)
    }
    input = joystick " " hat
    if (capturing && rest >= 0 && rest != hatRest[input]) {
        capture(captureFrom, seconds, "capture: " inputName(joystick " " (128 + hat * 4 + rest)))
        capturing = 0
    }
    hatRest[input] = rest
}

# The directions a hat's position pushes (0 up, 1 right, 2 down, 3 left) into pushed, as the
# module reads them: eight sectors of 45 degrees centred on the directions, a diagonal both of its
# neighbours; centred pushes none. Answers the direction the hat rests on, or -1 (a diagonal,
# centred).
function hatDirections(position, pushed,    sector) {
    if (position == "centred" || position + 0 >= 36000)
        return -1
    sector = int((position + 2250) / 4500) % 8
    if (sector % 2 == 0) {
        pushed[sector / 2] = 1
        return sector / 2
    }
    pushed[(sector - 1) / 2] = 1
    pushed[((sector + 1) / 2) % 4] = 1
    return -1
}

# A press of a button or a hat's direction; during a capture a button's ends it (moveHat decides
# a hat's), and the press that chose it holds nothing.
function press(input, seconds, trim) {
    down[input] = 1
    if (capturing) {
        if (substr(input, index(input, " ") + 1) + 0 < 128) {
            capture(captureFrom, seconds, "capture: " inputName(input))
            capturing = 0
        }
    } else if (input == takeoff) {
        startRun(seconds, "take-off trim run")
    } else if (input == trimUp || input == trimDown) {
        addMark(seconds, trim, input == trimUp ? 4 : 5)
        switchFrom[input] = seconds
    } else {
        holdFrom[input] = seconds
    }
}

function release(input, seconds) {
    delete down[input]
    if (input in holdFrom) {
        hold(holdFrom[input], seconds, input)
        delete holdFrom[input]
    }
    if (input in switchFrom) {
        switchPushed(switchFrom[input], seconds, input)
        delete switchFrom[input]
    }
}

# A joystick input in words: "button #5" or "hat #0 up".
function inputName(input,    code) {
    code = substr(input, index(input, " ") + 1) + 0
    if (code < 128)
        return "button #" code
    return "hat #" int((code - 128) / 4) " " directionName[(code - 128) % 4 + 1]
}

function startRun(seconds, label) {
    running = 1
    runFrom = seconds
    runTo = seconds
    runLabel = label
}

function hold(from, to, input,    name) {
    name = inputName(input)
    sub(/^button /, "", name)    # "hold #3", "hold hat #0 left"
    span(from, to, "hold " name, "#3060d0", 0.97)
    holds++
}

# A push of the trim switch seen down at a tick 400 ms or more after its press ran the trim: a
# span up to its release. Times in whole milliseconds, as the CSV gives them.
function switchPushed(from, to, input) {
    if (int((to - from) * 1000 + 0.5) <= 400)
        return
    span(from, to, "switch held " (input == trimUp ? "up" : "down"), "#d04080", 0.91)
    switchHolds++
}

function run(from, to, label) {
    span(from, to, label, "#008080", 0.85)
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
