#!/bin/bash
# Builds the pilots' zip: the README's test command runs first, on the very files that go into the
# zip; then scripts/pack.sh packs them. Run as root on a fresh machine: it installs what it needs.
# Output: build/release/varimond-<version>.zip, holding under varimond/ varimond.dll, the trim
# inspector, README.txt, CHANGES.txt, LICENSE.txt and a commented sample varimond.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/test.sh
bin=build/windows/bin
out=build/release
rm -rf "$out"
zip=$(scripts/pack.sh "$out")
echo
echo "$zip:"
unzip -l "$zip"
echo "tested:  $(sha256sum "$bin/varimond.dll")"
echo "shipped: $(unzip -p "$zip" varimond/varimond.dll | sha256sum | cut -d' ' -f1)  varimond/varimond.dll"
