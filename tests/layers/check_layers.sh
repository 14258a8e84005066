#!/bin/bash
# Checks the layers of src/ by their includes: each file includes only files of its own folder and
# of the folders on floors below it (base at the bottom; aircraft, joystick and window above it,
# apart from each other; trim above them; the settings dialog above the trim; the frame on top),
# and the includes form no circle.
# Each file is one case, the circle check one more; the last line is "N passed, N failed", the exit
# status 1 when one failed.
# usage: check_layers.sh [src folder]
set -uo pipefail
src="${1:-$(dirname "$0")/../../src}"
src=$(cd "$src" && pwd)
. "$(dirname "$0")/../checks.sh"

floor_of() {
    case "$1" in
        base) echo 0 ;;
        aircraft|joystick|window) echo 1 ;;
        trim) echo 2 ;;
        dialog) echo 3 ;;
        frame) echo 4 ;;
        *) echo "" ;;
    esac
}

# The files a file includes with quotes, as paths below src/ ("trim/trim_machine.h").
included_by() {
    local file="$1" dir
    dir=$(dirname "$file")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$src/$file" |
        while read -r name; do
            realpath -m --relative-to="$src" "$src/$dir/$name"
        done
}

# A file's includes that leave its folder for one that is not below it, as "what (why)".
wrong_includes() {
    local file="$1" folder floor target targetFolder targetFloor
    folder=${file%%/*}
    floor=$(floor_of "$folder")
    if [ -z "$floor" ]; then
        echo "$file (a folder of no floor)"
        return
    fi
    while read -r target; do
        targetFolder=${target%%/*}
        [ "$targetFolder" = "$folder" ] && continue
        targetFloor=$(floor_of "$targetFolder")
        if [ -z "$targetFloor" ] || [ "$targetFloor" -ge "$floor" ]; then
            echo "$target"
        fi
    done < <(included_by "$file")
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while read -r file; do
    wrong=$(wrong_includes "$file" | tr '\n' ' ')
    check "$file includes only its folder and the floors below${wrong:+ (not: $wrong)}" test -z "$wrong"
    while read -r target; do
        echo "$file $target" >>"$edges"
    done < <(included_by "$file")
done < <(cd "$src" && find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

loop=$(tsort <"$edges" 2>&1 >/dev/null | grep -v "^tsort: -: input contains a loop:$" | sed 's/^tsort: //' | tr '\n' ' ')
check "the includes form no circle${loop:+ (a circle through: $loop)}" test -z "$loop"
checks_summary
