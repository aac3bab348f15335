#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: the cross build's test
# runner (CMAKE_CROSSCOMPILING_EMULATOR) and scripts/windows-check.sh call it
# as "wine-run.sh program.exe [arguments]".
#
# Programs run in the build's own Wine prefix, never the user's. That prefix
# uses Wine's null graphics driver: without a display Wine cannot create
# JUCE's message window and timers never fire, and the null driver needs no
# display at all. Programs that open windows (the standalone app) crash there,
# so with PONDWALKER_WINE_GUI=1 a second prefix with the X11 driver is used,
# under a virtual display when there is none.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefixes=${PONDWALKER_WINE_PREFIXES:-$root/build/windows/wine}

# Debian's wine64 package keeps its loader in Wine's library folder.
wine=$(command -v wine64 || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
fi
if [ -z "$wine" ]; then
    echo "wine-run.sh: wine64 is not installed" >&2
    exit 127
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

if [ "${PONDWALKER_WINE_GUI:-0}" = 1 ]; then
    export WINEPREFIX=$prefixes/gui
    graphics=x11
else
    export WINEPREFIX=$prefixes/headless
    graphics=null
fi
export WINEDEBUG=-all
# No Mono or Gecko download prompts: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Tests start in parallel; the first one creates the prefix, the others wait.
mkdir -p "$prefixes"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.pondwalker-ready" ]; then
        rm -rf "$WINEPREFIX"
        "$wine" wineboot --init >/dev/null 2>&1
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f >/dev/null 2>&1
        "$wineserver" -w
        touch "$WINEPREFIX/.pondwalker-ready"
    fi
) 9>"$prefixes/.lock-$(basename "$WINEPREFIX")"

if [ "$graphics" = null ]; then
    exec "$wine" "$@"
fi

# The X11 prefix's desktop belongs to this display; end its wineserver with
# the program so that no later run finds a desktop on a display that is gone.
# Like the Linux runs with a fresh home, each run starts without the user
# presets and settings an earlier one saved.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2000x1800x24" "$0" "$@"
fi
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Brindlewick
status=0
"$wine" "$@" || status=$?
"$wineserver" -k 2>/dev/null || true
exit "$status"
