#!/bin/bash
# Installs what the build, the tests and the demo need from Debian's packages (run as root).
# Quick when everything is already there: only missing packages are asked for.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

native=(cmake ninja-build g++ make googletest libgtest-dev libbenchmark-dev libfast-float-dev clang
        libclang-rt-14-dev g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
        wine wine64 xvfb xauth x11-apps imagemagick gnuplot-nox zip qemu-user-static gcc)
foreign=(wine32:i386 libwine:i386 libc6:i386)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    rm -f /var/lib/apt/lists/lock    # force a fresh index below
fi

missing=()
for p in "${native[@]}" "${foreign[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
