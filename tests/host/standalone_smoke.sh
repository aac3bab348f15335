#!/usr/bin/env bash
# Starts the standalone app, lets it run for two seconds, has it quit
# through its own shutdown path and checks that it exited cleanly. Then runs
# its screenshot pass and checks the record: every screen in both themes
# at both sizes, and on a phone and a tablet in both themes, each picture
# written, no errors. Without a display it runs itself again under a
# virtual one. The arguments are the command that
# starts the app (for the Windows build: Wine and the .exe).
set -u
app=("$@")

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2000x1800x24" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" PWK_AUTORUN_QUIT=2 timeout 30 "${app[@]}"
status=$?
echo "standalone app exited with status $status"
[ "$status" -eq 0 ] || exit 1

# The screenshots are the Linux build's; under Wine the pass outlasts its
# time limit.
case "${app[-1]}" in
    *.exe) exit 0 ;;
esac

shots="$home/shots"
HOME="$home" PWK_AUTORUN="$shots" PWK_AUTORUN_STATUS="$shots/status.json" PWK_AUTORUN_QUIT=240 timeout 250 "${app[@]}"
status=$?
echo "screenshot pass exited with status $status"
[ "$status" -eq 0 ] || exit 1

# The same screens on a phone and a tablet: both themes at the screen's size.
for layout in phone tablet; do
    HOME="$home" PONDWALKER_LAYOUT=$layout PWK_AUTORUN="$shots/$layout" PWK_AUTORUN_STATUS="$shots/$layout/status.json" \
        PWK_AUTORUN_QUIT=240 timeout 250 "${app[@]}"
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
