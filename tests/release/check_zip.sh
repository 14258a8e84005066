#!/bin/bash
# Packs the pilots' zip into a temporary folder (scripts/pack.sh, from the windows build) and
# checks it: its name carries the version of CMakeLists.txt; under varimond/ it holds exactly the
# module, the trim inspector, README.txt, CHANGES.txt, LICENSE.txt and varimond.ini; the binaries
# are the ones built; every text file is CR LF throughout; README.txt has its sections in order,
# names the version, keeps to 100 columns, opens with a quick start of at most 15 lines and gives
# every key of the module with its default (and the sample settings' value where it differs) in
# its last part; CHANGES.txt has this version and the first;
# LICENSE.txt is the project's licence with the libraries' notices.
# Each check is one case; the last line is "N passed, N failed", the exit status 1 when one failed.
# usage: check_zip.sh
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$root/build/windows/bin"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$(dirname "$0")/../checks.sh"

version=$(sed -n 's/^project(varimond VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
"$root/scripts/pack.sh" "$scratch/out" >"$scratch/pack.log" 2>&1
packStatus=$?
check "scripts/pack.sh packs (exit status $packStatus$([ $packStatus -ne 0 ] && echo ": $(tr '\n' ' ' <"$scratch/pack.log")"))" \
    test $packStatus -eq 0
zip="$scratch/out/varimond-$version.zip"
check "the zip is named after version $version: $(cd "$scratch/out" 2>/dev/null && ls ./*.zip 2>/dev/null | tr '\n' ' ')" \
    test -f "$zip"

expected="varimond/ varimond/CHANGES.txt varimond/LICENSE.txt varimond/README.txt varimond/varimond-inspector.exe varimond/varimond.dll varimond/varimond.ini"
entries=$(unzip -Z1 "$zip" 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//')
for entry in $expected; do
    check "the zip holds $entry" grep -qxF -- "$entry" <<<"$(tr ' ' '\n' <<<"$entries")"
done
check "the zip holds nothing else (saw: $entries)" test "$entries" = "$expected"

unzip -q "$zip" -d "$scratch/unpacked" 2>/dev/null
files="$scratch/unpacked/varimond"
for binary in varimond.dll varimond-inspector.exe; do
    check "varimond/$binary is the one built" cmp -s "$bin/$binary" "$files/$binary"
done
for text in README.txt CHANGES.txt LICENSE.txt varimond.ini; do
    bare=$(grep -c $'[^\r]$\|^$' "$files/$text" 2>/dev/null)
    check "varimond/$text has CR LF line ends throughout (lines without CR: ${bare:-no file})" \
        bash -c '[ -s "$1" ] && [ "$2" = 0 ] && [ "$(tail -c 2 "$1" | od -An -c | tr -d " ")" = "\r\n" ]' \
        _ "$files/$text" "$bare"
done

readme=$(tr -d '\r' 2>/dev/null <"$files/README.txt")
long=$(awk 'length > 100 { printf "%d (%d) ", NR, length }' <<<"$readme")
check "README.txt has no line over 100 characters (lines: ${long:-none})" \
    test -n "$readme" -a -z "$long"
check "README.txt names version $version in its first line" \
    grep -qx "varimond $version - .*" <<<"$(head -1 <<<"$readme")"
check "README.txt keeps no @VERSION@" bash -c '[ -n "$1" ] && ! grep -q "@VERSION@" <<<"$1"' _ "$readme"
sections="Quick start|What it does|Requirements|Install|Uninstall|Choosing the buttons|Settings|Troubleshooting|Version, changes and licence|varimond.ini by hand"
seen=$(awk 'previous != "" && /^-+$/ && length == length(previous) { print previous } { previous = $0 }' \
       <<<"$readme" | paste -sd '|')
check "README.txt has its sections in order (saw: $seen)" test "$seen" = "$sections"
# The quick start, the first section, keeps to 15 lines: those between its underline and the next
# section's title, blank lines at its end left out.
quick=$(awk '{ line[NR] = $0 }
             END {
                 for (i = 1; i < NR; i++)
                     title[i] = line[i + 1] ~ /^-+$/ && length(line[i + 1]) == length(line[i])
                 for (i = 1; i <= NR; i++) {
                     if (title[i]) { section++; i++; continue }
                     if (section == 1) body[++n] = line[i]
                 }
                 while (n > 0 && body[n] == "") n--
                 print n + 0
             }' <<<"$readme")
check "README.txt's quick start has at most 15 lines (saw: $quick)" test "$quick" -gt 0 -a "$quick" -le 15
# Every key of the module's tables (src/trim/trim_setting_keys.cpp, src/frame/frame_settings.cpp) is in
# README.txt's part on varimond.ini, its last: a line begins "Key (default)" with its built-in
# default, or "Key (default; the sample file: value)" where the sample sets it otherwise; a key
# whose default is empty (a joystick's name) begins a line there. Every key the sample sets is one
# of the tables'.
settings=$(sed -n '/^varimond.ini by hand$/,$p' <<<"$readme")
sample=$(tr -d '\r' 2>/dev/null <"$files/varimond.ini")
tables=$(cat "$root/src/trim/trim_setting_keys.cpp" "$root/src/frame/frame_settings.cpp" 2>/dev/null |
         sed -n 's/^ *{"\([A-Za-z]*\)", "\([^"]*\)", Setting[A-Za-z]*,.*/\1 \2/p')
check "the module's key tables are read (saw: $(paste -sd, <<<"$tables"))" test -n "$tables"
while read -r key default; do
    [ -n "$key" ] || continue
    written=$(grep -m1 -E "^$key( |\$)" <<<"$settings")
    if [ -z "$default" ]; then
        check "README.txt's settings explain $key (saw: ${written:-no line})" test -n "$written"
        continue
    fi
    value=$(sed -n "s/^$key=//p" <<<"$sample" | head -1)
    expected="$key ($default)"
    [ -n "$value" ] && [ "$value" != "$default" ] && expected="$key ($default; the sample file: $value)"
    check "README.txt's settings give \"$expected\" (saw: ${written:-no line})" \
        awk -v row="$expected" 'index($0, row) == 1 { found = 1 } END { exit !found }' <<<"$settings"
done <<<"$tables"
for key in $(grep -oE '^[A-Za-z]+=' <<<"$sample" | tr -d '='); do
    check "varimond.ini's $key is a key of the module's tables" grep -q "^$key " <<<"$tables"
done

changes=$(tr -d '\r' 2>/dev/null <"$files/CHANGES.txt")
for release in "$version" 1.0.0; do
    check "CHANGES.txt has a section for $release" grep -qx -- "$release" <<<"$changes"
done

license=$(tr -d '\r' 2>/dev/null <"$files/LICENSE.txt")
check "LICENSE.txt begins with the project's licence (LICENSE)" \
    test "$(head -n "$(wc -l <"$root/LICENSE")" <<<"$license")" = "$(cat "$root/LICENSE")"
for notice in "Copyright (c) 2026 the varimond authors" "Zope Public License" "Lucent Technologies" \
              "David M. Gay" "GCC RUNTIME LIBRARY EXCEPTION" "fast_float"; do
    check "LICENSE.txt holds \"$notice\"" grep -qF -- "$notice" <<<"$license"
done

checks_summary
