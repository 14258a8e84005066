#!/bin/bash
# Packs the pilots' zip from what the windows build made: <out-folder>/varimond-<version>.zip,
# holding under varimond/ the module, the trim inspector, README.txt, CHANGES.txt, LICENSE.txt
# (the project's licence and the notices of the libraries linked into both programs) and the
# sample varimond.ini. The pilots' text files get Windows line ends: they are read with Notepad.
# The version is the one of CMakeLists.txt (also put into README.txt). Builds nothing:
# scripts/release.sh builds and tests first.
# usage: pack.sh <out-folder>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: pack.sh <out-folder>" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
bin="$root/build/windows/bin"
version=$(sed -n 's/^project(varimond VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "pack: no version in CMakeLists.txt" >&2; exit 1; }
zip="$out/varimond-$version.zip"

rm -rf "$out/varimond" "$zip"
mkdir "$out/varimond"
cp "$bin/varimond.dll" "$bin/varimond-inspector.exe" "$out/varimond/"
with_crlf() {    # with_crlf <file...> > out: the files one after another, every line ending in CR LF
    cat "$@" | sed 's/\r*$/\r/'
}
# README.txt names the version as @VERSION@.
sed "s/@VERSION@/$version/g" "$root/release/README.txt" | with_crlf > "$out/varimond/README.txt"
with_crlf "$root/CHANGES.txt" > "$out/varimond/CHANGES.txt"
with_crlf "$root/release/varimond.ini" > "$out/varimond/varimond.ini"
{ cat "$root/LICENSE"; echo; echo; cat "$root/release/third-party-notices.txt"; } |
    with_crlf > "$out/varimond/LICENSE.txt"
(cd "$out" && zip -q -X -r "$zip" varimond)
echo "$zip"
