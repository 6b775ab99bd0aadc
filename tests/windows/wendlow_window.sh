#!/usr/bin/env bash
# Runs the Wendlow window driver under wine in its own Xvfb and, when the
# driver says the window is up, takes the screen with xwd into SHOT_DIR:
# wendlow.xwd, and wendlow.png cut to the window (xwd_to_png.py) to look at.
# Usage: wendlow_window.sh DRIVER SHOT_DIR
set -euo pipefail
driver=$1 shots=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$shots"
mkdir -p "$shots"
if ! command -v xwd >/dev/null; then
  echo "wendlow_window.sh: no xwd (x11-apps), so no screenshot" >&2
fi
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
driver=$1 shots=$2 here=$3
WENDLOW_SHOT_DIR="Z:$shots" wine "$driver" &
pid=$!
for _ in $(seq 1 600); do
  [[ -f $shots/shown ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -f $shots/shown ]]; then
  if command -v xwd >/dev/null && xwd -root -silent > "$shots/wendlow.xwd"; then
    # shellcheck disable=SC2046  # x y width height
    python3 "$here/xwd_to_png.py" "$shots/wendlow.xwd" "$shots/wendlow.png" $(cat "$shots/shown") || true
  fi
  touch "$shots/shot"
fi
wait "$pid"
INNER
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$inner" "$driver" "$shots" "$here"
