#!/usr/bin/env bash
# Runs the Wendlow window driver under wine in its own Xvfb and, when the
# driver says the window is up, takes the screen with xwd into SHOT_DIR
# (wendlow.xwd, and wendlow.png where ImageMagick is there) to look at.
# Usage: wendlow_window.sh DRIVER SHOT_DIR
set -euo pipefail
driver=$1 shots=$2
rm -rf "$shots"
mkdir -p "$shots"
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
driver=$1 shots=$2
WENDLOW_SHOT_DIR="Z:$shots" wine "$driver" &
pid=$!
for _ in $(seq 1 600); do
  [[ -f $shots/shown ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -f $shots/shown ]]; then
  xwd -root -silent > "$shots/wendlow.xwd" || true
  if command -v convert >/dev/null; then convert "$shots/wendlow.xwd" "$shots/wendlow.png" || true; fi
  touch "$shots/shot"
fi
wait "$pid"
INNER
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$inner" "$driver" "$shots"
