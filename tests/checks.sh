# Source me: the counted checks of the plain test stages (the module file, the pilots' zip).
#   check <description> <command...>   runs the command: "ok   <description>" when it succeeds,
#                                      "FAIL <description>" when it fails
#   checks_summary                     prints "N passed, N failed"; its status is 1 when one failed
passes=0; failures=0
check() {
    local what="$1"; shift
    if "$@"; then
        echo "ok   $what"; passes=$((passes + 1))
    else
        echo "FAIL $what"; failures=$((failures + 1))
    fi
}
checks_summary() {
    echo "$passes passed, $failures failed"
    [ $failures -eq 0 ]
}
