#!/bin/bash
# Builds the pilots' zip: varimond.dll, the trim inspector, a commented sample varimond.ini and the
# pilots' README. The README's test command runs first, on the very files that go into the zip.
# Run as root on a fresh machine: it installs what it needs. Output: build/release/varimond-<version>.zip
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/test.sh
bin=build/windows/bin
version=$(sed -n 's/^project(varimond VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build/release
rm -rf "$out"; mkdir -p "$out/varimond"
cp "$bin/varimond.dll" "$bin/varimond-inspector.exe" "$out/varimond/"
# The pilots' text files get Windows line ends: they are read with Notepad.
for text in varimond.ini README.txt; do
    sed 's/\r*$/\r/' "release/$text" > "$out/varimond/$text"
    if grep -q $'[^\r]$' "$out/varimond/$text" || ! grep -q $'\r$' "$out/varimond/$text"; then
        echo "release: $text is not CR LF throughout" >&2; exit 1
    fi
done
(cd "$out" && zip -q -r "varimond-$version.zip" varimond)
echo
echo "$out/varimond-$version.zip:"
unzip -l "$out/varimond-$version.zip"
echo "tested:  $(sha256sum "$bin/varimond.dll")"
echo "shipped: $(unzip -p "$out/varimond-$version.zip" varimond/varimond.dll | sha256sum | cut -d' ' -f1)  varimond/varimond.dll"
