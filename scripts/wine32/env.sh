# Source me: the environment for running the project's 32-bit Windows programs under Wine.
: "${VARIMOND_WINE_ROOT:=$HOME/.cache/varimond/wine32}"
export WINEPREFIX="$VARIMOND_WINE_ROOT/prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono/Gecko installers; no winedbg on a crash (it hangs under qemu: a crash becomes an exit code).
overrides="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
# dinput=n,b: a dinput.dll beside the program (the stand-in host's scriptable DirectInput) is
# loaded instead of Wine's own, which Wine 8 would otherwise take even from there; a program with
# none beside it gets Wine's own. Kept when the caller names dinput itself.
case ";$overrides" in
    *[\;,]dinput[=,]*) ;;
    *) overrides="$overrides;dinput=n,b" ;;
esac
export WINEDLLOVERRIDES="$overrides"
unset overrides
if [ -f "$VARIMOND_WINE_ROOT/needs-qemu" ]; then
    # $LIB makes ld.so take the 32-bit fix-up library in i386 processes and a no-op one in x86_64 ones.
    export LD_PRELOAD="$VARIMOND_WINE_ROOT/shim/\$LIB/libqemufix.so"
fi
