#!/bin/bash
# The full soak (tests/wine/soak_test.cpp at scale 1): 1,000,000 mixed messages with 100,000
# ticks, 10,000 aircraft loads of valid and corrupt files, 1,000 menu bar replacements, joystick
# faults and four restarts of the module, in one run of the release module in the stand-in host.
# scripts/test.sh runs the same test at a fifth of the size (scale 0.2), with the other Wine tests.
# usage: scripts/soak.sh [scale]     (scale 1 unless given; 2 doubles every count)
set -euo pipefail
cd "$(dirname "$0")/.."
scale="${1:-1}"
scripts/install-packages.sh
scripts/wine32/setup.sh >/dev/null
scripts/build.sh windows >/dev/null
VARIMOND_SOAK_SCALE="$scale" scripts/wine32/run.sh build/windows/bin/varimond-wine-tests.exe \
    --gtest_filter='SoakTest.*'
