#!/usr/bin/env bash
# Runs the launcher's monitor test on three screens: Xvfb with Xinerama, and
# wine's X11 driver told not to use XRandR for this run (the other wine tests,
# on one screen without Xinerama, see one monitor either way). The wine server
# keeps the monitors of the display it started on, so it is stopped before and
# after; CTest runs this test alone (RUN_SERIAL).
# Usage: scr_three_screens.sh TEST_EXE
set -euo pipefail
export WINEDEBUG=-all TAVLEN_SCR_MONITORS=3
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
key='HKCU\Software\Wine\X11 Driver'
wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
wine reg add "$key" /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
wine "$1" --gtest_filter='*EnumerationOrder*'
status=$?
wine reg delete "$key" /v UseXRandR /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
exit $status
INNER
xvfb-run -a -s "+xinerama -screen 0 800x600x24 -screen 1 640x480x24 -screen 2 1024x768x24" bash "$inner" "$1"
