#!/bin/bash
# Every test of the project, on a fresh Debian machine (run as root: it installs what it needs).
#   1. the module file itself (PE32, exports, imports)
#   2. native tests of the platform-free code (GoogleTest, AddressSanitizer, UBSan)
#   3. the release module in the stand-in host under Wine (GoogleTest)
#   4. a short fuzz pass over the ".air" walk and the value parsers (libFuzzer, about a minute)
# Ends with one line "N passed, N failed" over the stages; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh || exit 1
scripts/wine32/setup.sh || exit 1
scripts/build.sh windows native || exit 1

passed=0; failed=0; failures=()
stage() {    # stage <name> <command...>
    local name="$1"; shift
    echo; echo "=== $name"
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); failures+=("$name"); fi
}
stage "module file" tests/pe/check_module_pe.sh build/windows/bin/varimond.dll
stage "native tests" build/native/tests/native/varimond-native-tests --gtest_brief=1
stage "wine tests" scripts/wine32/run.sh build/windows/bin/varimond-wine-tests.exe --gtest_brief=1
stage "short fuzz" scripts/fuzz.sh

echo
[ $failed -gt 0 ] && echo "failed stages: ${failures[*]}"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
