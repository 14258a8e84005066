#!/bin/bash
# Makes 32-bit Windows programs run under Debian's Wine on this machine (run as root, after
# install-packages.sh). Where the CPU runs 32-bit code, Wine is used as it is. Where it cannot
# (these build machines: a far jump to a 32-bit code segment faults), the i386 Wine processes run
# under qemu-user through binfmt_misc, with a small preload library (qemufix.c) that mends four
# qemu-user shortcomings Wine trips over; the 64-bit wineserver stays native.
# Idempotent: a second run only checks that the prefix is there.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/env.sh"
mkdir -p "$VARIMOND_WINE_ROOT"

qemu_entry=/proc/sys/fs/binfmt_misc/qemu-i386
qemu_enabled() { [ -e "$qemu_entry" ] && head -1 "$qemu_entry" | grep -qx enabled; }
mountpoint -q /proc/sys/fs/binfmt_misc 2>/dev/null || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null || true

if ! qemu_enabled && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    rm -f "$VARIMOND_WINE_ROOT/needs-qemu"     # the CPU runs 32-bit code itself
else
    if [ -e "$qemu_entry" ]; then
        echo 1 > "$qemu_entry"
    else
        # qemu's own magic and mask for i386 ELF executables; F: the interpreter is opened now.
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
            > /proc/sys/fs/binfmt_misc/register
    fi
    /usr/lib/wine/wine --version >/dev/null
    touch "$VARIMOND_WINE_ROOT/needs-qemu"

    shim="$VARIMOND_WINE_ROOT/shim/lib"
    if [ ! -f "$shim/i386-linux-gnu/libqemufix.so" ] || [ "$HERE/qemufix.c" -nt "$shim/i386-linux-gnu/libqemufix.so" ]; then
        mkdir -p "$shim/i386-linux-gnu" "$shim/x86_64-linux-gnu"
        gcc -m32 -O2 -fPIC -shared -nostdlib -ffreestanding -fno-stack-protector \
            -Wl,-soname,libqemufix.so -Wl,-z,defs \
            -o "$shim/i386-linux-gnu/libqemufix.so" \
            "$HERE/qemufix.c" "$HERE/qemufix_sys.S" /lib/i386-linux-gnu/libc.so.6
        echo 'void qemufix_native_twin(void){}' | gcc -x c -O2 -fPIC -shared -nostdlib \
            -o "$shim/x86_64-linux-gnu/libqemufix.so" -
    fi
    . "$HERE/env.sh"    # now with LD_PRELOAD
fi

if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    rm -rf "$WINEPREFIX"
    xvfb-run -a sh -c '/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1; /usr/lib/wine/wineserver -w'
    test -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll"
fi
if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg"; then
    regfile="Z:$(echo "$HERE/x11-driver.reg" | sed 's|/|\\|g')"
    xvfb-run -a sh -c 'wine regedit /S "$1"; /usr/lib/wine/wineserver -w' sh "$regfile" >/dev/null 2>&1
    grep -q '"Managed"="N"' "$WINEPREFIX/user.reg"
fi
echo "wine32 ready: $WINEPREFIX"
