#!/usr/bin/env bash
# Starts the standalone app, lets it run for two seconds, has it quit
# through its own shutdown path and checks that it exited cleanly. Then runs
# its screenshot pass and checks the record: every screen in both themes
# at both sizes, each picture written, no errors. Without a display it runs
# itself again under a virtual one.
set -u
app="$1"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2000x1800x24" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" PWK_AUTORUN_QUIT=2 timeout 30 "$app"
status=$?
echo "standalone app exited with status $status"
[ "$status" -eq 0 ] || exit 1

shots="$home/shots"
HOME="$home" PWK_AUTORUN="$shots" PWK_AUTORUN_STATUS="$shots/status.json" PWK_AUTORUN_QUIT=240 timeout 250 "$app"
status=$?
echo "screenshot pass exited with status $status"
[ "$status" -eq 0 ] || exit 1

python3 - "$shots" <<'PYEOF'
import json, os, sys
folder = sys.argv[1]
record = json.load(open(os.path.join(folder, "status.json")))
shots = record["shots"]
looks = {(s["theme"], s["scale"]) for s in shots}
screens = {s["screen"] for s in shots}
missing = [s["file"] for s in shots if not os.path.getsize(os.path.join(folder, s["file"]))]
print(f"{len(shots)} pictures of {len(screens)} screens, errors: {record['errors']}")
ok = record["complete"] and not record["errors"] and not missing \
     and looks == {("light", 1.0), ("light", 1.5), ("dark", 1.0), ("dark", 1.5)} \
     and len(shots) == 4 * len(screens)
sys.exit(0 if ok else 1)
PYEOF
