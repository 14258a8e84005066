#!/bin/bash
# Checks the built module file: PE32 for i386, exactly the two data exports ImportTable and
# Linkage (undecorated, in a data section, no function), only system DLLs imported, and a
# resource section (its version resource is read back under Wine by the Wine tests); and, when
# given, that the trim inspector imports nothing but KERNEL32 and the C runtime (it links only the
# module's base and aircraft code: no USER32, VERSION or DirectInput).
# Each check is one case; the last line is "N passed, N failed", the exit status 1 when one failed.
# usage: check_module_pe.sh path/to/varimond.dll [path/to/varimond-inspector.exe]
set -uo pipefail
dll="$1"
inspector="${2:-}"
objdump=i686-w64-mingw32-objdump
passes=0; failures=0
check() {    # check <description> <command...>
    local what="$1"; shift
    if "$@"; then
        echo "ok   $what"; passes=$((passes + 1))
    else
        echo "FAIL $what"; failures=$((failures + 1))
    fi
}

headers=$($objdump -p "$dll") || { echo "FAIL cannot read $dll"; echo "0 passed, 1 failed"; exit 1; }
sections=$($objdump -h "$dll")

check "file format pei-i386" grep -q "file format pei-i386" <<<"$headers"
check "optional header magic 010b (PE32)" grep -qE "^Magic[[:space:]]+010b" <<<"$headers"
check "machine i386 (014c)" grep -qE "^architecture: i386" <<< "$($objdump -f "$dll")"
characteristics=$(awk '/^Characteristics/{print $2}' <<<"$headers")
check "a DLL (characteristics $characteristics)" test $(( characteristics & 0x2000 )) -ne 0

exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | tail -n +2 | grep -oE '\] [A-Za-z_@0-9]+$' | cut -c3- | sort | tr '\n' ' ')
check "exports exactly ImportTable and Linkage (saw: $exports)" test "$exports" = "ImportTable Linkage "

# Every export must point into a section that holds data, not code.
image_base=$((16#$(awk '/^ImageBase/{print $2}' <<<"$headers")))
export_rvas=$(sed -n '/^Export Address Table -- /,/^$/p' <<<"$headers" | awk '/Export RVA/{print $(NF-2)}')
check "two export addresses" test "$(wc -w <<<"$export_rvas")" -eq 2
for rva in $export_rvas; do
    address=$((image_base + 16#$rva)); found=""
    while read -r index name size vma rest && read -r flags; do
        if (( address >= 16#$vma && address < 16#$vma + 16#$size )); then found="$name: $flags"; fi
    done < <(grep -A1 -E '^ +[0-9]+ \.' <<<"$sections" | grep -v '^--$')
    check "export at RVA $rva lies in a data section ($found)" \
        bash -c '[[ "$1" == *DATA* && "$1" != *CODE* ]]' _ "$found"
done

imports=$(awk '/DLL Name:/{print tolower($3)}' <<<"$headers" | sort | tr '\n' ' ')
allowed=" kernel32.dll user32.dll version.dll dinput.dll msvcrt.dll "
for name in $imports; do
    check "imports only system DLLs: $name" grep -q " $name " <<<"$allowed"
done
check "imports DirectInput (dinput.dll)" grep -q "dinput.dll" <<<"$imports"
check "has a resource section" grep -qE "^ *[0-9]+ \.rsrc" <<<"$sections"

if [ -n "$inspector" ]; then
    inspectorImports=$($objdump -p "$inspector" | awk '/DLL Name:/{print tolower($3)}' | sort | tr '\n' ' ')
    check "the trim inspector imports only kernel32.dll and msvcrt.dll (saw: $inspectorImports)" \
        test "$inspectorImports" = "kernel32.dll msvcrt.dll "
fi

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
