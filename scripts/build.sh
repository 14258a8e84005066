#!/bin/bash
# Builds the release module, the stand-in host, the tools and the Wine tests (MinGW-w64), and the
# native tests. usage: build.sh [windows|native|fuzz|bench]...  (default: windows native)
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(windows native)
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
