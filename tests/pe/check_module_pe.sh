#!/bin/bash
# Checks the built module file: PE32 for i386, exactly the two data exports ImportTable and
# Linkage (undecorated, in a data section, no function), only system DLLs imported, and a
# resource section (its version resource is read back under Wine by the Wine tests); and, when
# given, that the trim inspector imports nothing but KERNEL32 and the C runtime (it links only the
# module's base and aircraft code: no USER32, VERSION or DirectInput); and that every function
# either binary imports exists on Windows XP, the oldest Windows that pilots run them on.
# Each check is one case; the last line is "N passed, N failed", the exit status 1 when one failed.
# usage: check_module_pe.sh path/to/varimond.dll [path/to/varimond-inspector.exe]
set -uo pipefail
dll="$1"
inspector="${2:-}"
objdump=i686-w64-mingw32-objdump
cc=i686-w64-mingw32-gcc-win32
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$(dirname "$0")/../checks.sh"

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

# The functions a binary imports, one "dll function" a line (the DLL's name in lower case); a
# function imported by its number alone shows as "dll #ordinal".
imported_functions() {    # imported_functions <binary>
    $objdump -p "$1" | awk '
        /DLL Name:/ { dll = tolower($3); next }
        /^$/ { dll = "" }
        dll && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_][A-Za-z_0-9@]*$/ { print dll, $NF; next }
        dll && /^\t[0-9a-f]+\t/ { print dll, "#" $2 }'
}

# Win32 functions: a C file takes the address of each, compiled against MinGW-w64's platform
# headers for Windows XP (_WIN32_WINNT=0x0501). The headers declare a function only for the
# Windows versions that have it, so one that XP lacks (GetTickCount64, Vista) is undeclared and
# the compile fails. C runtime functions: XP's msvcrt.dll is version 7.0 of the Visual C++ runtime;
# an import must be one of msvcr70.dll's functions (the export list of MinGW-w64's import library
# libmsvcr70.a), which later additions to msvcrt.dll (the _s functions, _get_errno...) are not.
i686-w64-mingw32-nm "$("$cc" -print-file-name=libmsvcr70.a)" 2>/dev/null |
    awk '$2 == "I" { sub(/^__imp__/, "", $3); print $3 }' | sort -u >"$scratch/msvcr70"
check "the C runtime functions of XP: msvcr70.dll's export list ($(wc -l <"$scratch/msvcr70") names)" \
    test "$(wc -l <"$scratch/msvcr70")" -gt 500

check_xp_imports() {    # check_xp_imports <binary>
    local binary="$1" name; name=$(basename "$1")
    imported_functions "$binary" >"$scratch/imports"
    check "$name: its imported functions are listed ($(wc -l <"$scratch/imports"))" \
        test -s "$scratch/imports"
    local ordinals; ordinals=$(grep ' #' "$scratch/imports" | tr '\n' ' ')
    check "$name: imports every function by its name (by number: ${ordinals:-none})" \
        test -z "$ordinals"

    local win32; win32=$(awk '$1 != "msvcrt.dll" && $2 !~ /^#/ { print $2 }' "$scratch/imports" | sort -u)
    {
        printf '#include <windows.h>\n#include <dinput.h>\nvoid *imported[] = {\n'
        for function in $win32; do printf '    (void *)&%s,\n' "$function"; done
        printf '};\n'
    } >"$scratch/imported.c"
    LC_ALL=C "$cc" -fsyntax-only -D_WIN32_WINNT=0x0501 -DWINVER=0x0501 -DDIRECTINPUT_VERSION=0x0700 \
        "$scratch/imported.c" >"$scratch/compiled" 2>&1
    local status=$?
    local missing; missing=$(grep -oE "'[A-Za-z_0-9]+' undeclared" "$scratch/compiled" | cut -d"'" -f2 | sort -u | tr '\n' ' ')
    [ $status -ne 0 ] && [ -z "$missing" ] && missing="(the compile failed: $(head -3 "$scratch/compiled" | tr '\n' ' '))"
    check "$name: its $(wc -w <<<"$win32") Win32 functions are all in Windows XP (missing: ${missing:-none})" \
        test $status -eq 0

    local crt; crt=$(awk '$1 == "msvcrt.dll" && $2 !~ /^#/ { print $2 }' "$scratch/imports" | sort -u)
    local notInXp; notInXp=$(comm -23 <(echo "$crt") "$scratch/msvcr70" | tr '\n' ' ')
    check "$name: its $(wc -w <<<"$crt") C runtime functions are all in XP's msvcrt.dll (missing: ${notInXp:-none})" \
        test -z "$notInXp"
}
check_xp_imports "$dll"
[ -n "$inspector" ] && check_xp_imports "$inspector"

# LICENSE.txt carries no notice of winpthreads: neither binary may link it. The build writes each
# binary's link map beside it; winpthreads is libpthread.a (libwinpthread.a) there.
check_no_winpthreads() {    # check_no_winpthreads <binary>
    local map="${1%.*}.map" members
    members=$(sed -n '/^Archive member included/,/^Discarded input sections/p' "$map" 2>/dev/null |
              grep -oE 'lib(win)?pthread\.a\([^)]*\)' | sort -u | tr '\n' ' ')
    check "$(basename "$1"): links no winpthreads (link map $(basename "$map"): ${members:-none})" \
        bash -c '[ -s "$1" ] && [ -z "$2" ]' _ "$map" "$members"
}
check_no_winpthreads "$dll"
[ -n "$inspector" ] && check_no_winpthreads "$inspector"

checks_summary
