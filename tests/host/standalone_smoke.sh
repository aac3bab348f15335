#!/usr/bin/env bash
# Starts the standalone app on the desktop, a phone and a tablet, checks
# that it shows its window laid out for each (on a touch screen the window
# is the whole screen, at its origin) and that it quits through its own
# shutdown path with a clean exit. Then runs the screenshot tool's pass in
# the same layouts and checks the records: every screen in both themes at
# both sizes, and on a phone and a tablet in both themes, each picture
# written, no errors. Without a display it runs itself again under a
# virtual one.
#   standalone_smoke.sh [--shots <pondwalker-shots>] <command that starts the app>
# For the Windows build the command is Wine and the .exe, and the app is
# only started and quit: the screenshot tool is the Linux build's.
set -u

shots_tool=
if [ "${1:-}" = "--shots" ]; then
    shots_tool=$2
    shift 2
fi
app=("$@")

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2000x1800x24" "$0" ${shots_tool:+--shots "$shots_tool"} "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

case "${app[-1]}" in
    *.exe)
        HOME="$home" PWK_AUTORUN_QUIT=2 timeout 30 "${app[@]}"
        status=$?
        echo "standalone app exited with status $status"
        exit $((status != 0))
        ;;
esac

# The app's shown window as "<width>x<height>+<x>+<y>", or nothing.
shown_window() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk '/ "Pondwalker": \(/ { print $1; exit }')
    [ -n "$id" ] || return 0
    xwininfo -id "$id" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        /Map State: IsViewable/ { shown = 1 }
        END { if (shown) print w "x" h "+" x "+" y }'
}

# Starts the app in a layout (the environment given as arguments), waits
# until its window shows with the expected geometry (any, when none is
# expected) and then for the app to quit by itself.
check_app() {
    local name=$1 expected=$2 window= matched=
    shift 2
    env HOME="$home" PWK_AUTORUN_QUIT=5 "$@" timeout 30 "${app[@]}" &
    local pid=$!

    while [ -z "$matched" ] && kill -0 "$pid" 2>/dev/null; do
        window=$(shown_window)
        if [ -n "$window" ] && { [ -z "$expected" ] || [ "$window" = "$expected" ]; }; then
            matched=1
        else
            sleep 0.1
        fi
    done

    wait "$pid"
    local status=$?
    echo "$name: window ${window:-never shown}${expected:+ (expected $expected)}, exited with status $status"
    [ "$status" -eq 0 ] && [ -n "$matched" ]
}

ok=0
check_app desktop "" || ok=1
check_app phone 720x1520+0+0 PONDWALKER_LAYOUT=phone || ok=1
check_app tablet 1100x1500+0+0 PONDWALKER_LAYOUT=tablet PONDWALKER_SCREEN=1100x1500 || ok=1
[ "$ok" -eq 0 ] || exit 1

if [ -z "$shots_tool" ]; then
    echo "standalone_smoke: name the screenshot tool with --shots" >&2
    exit 2
fi

shots="$home/shots"
HOME="$home" timeout 250 "$shots_tool" "$shots" "$shots/status.json"
status=$?
echo "screenshot pass exited with status $status"
[ "$status" -eq 0 ] || exit 1

# The same screens on a phone and a tablet: both themes at the screen's size.
for layout in phone tablet; do
    HOME="$home" PONDWALKER_LAYOUT=$layout timeout 250 "$shots_tool" "$shots/$layout" "$shots/$layout/status.json"
    status=$?
    echo "$layout screenshot pass exited with status $status"
    [ "$status" -eq 0 ] || exit 1
done

python3 - "$shots" <<'PYEOF'
import json, os, sys
folder = sys.argv[1]

def check(folder, expected_looks):
    record = json.load(open(os.path.join(folder, "status.json")))
    shots = record["shots"]
    looks = {(s["theme"], s["scale"], s["layout"]) for s in shots}
    screens = {s["screen"] for s in shots}
    missing = [s["file"] for s in shots if not os.path.getsize(os.path.join(folder, s["file"]))]
    print(f"{folder}: {len(shots)} pictures of {len(screens)} screens, errors: {record['errors']}")
    return record["complete"] and not record["errors"] and not missing \
        and looks == expected_looks and len(shots) == len(expected_looks) * len(screens)

ok = check(folder, {(theme, scale, "desktop") for theme in ("light", "dark") for scale in (1.0, 1.5)})
for layout in ("phone", "tablet"):
    ok = check(os.path.join(folder, layout), {(theme, 1.0, layout) for theme in ("light", "dark")}) and ok
sys.exit(0 if ok else 1)
PYEOF
