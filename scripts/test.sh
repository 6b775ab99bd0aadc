#!/usr/bin/env bash
# Builds every target (Linux with sanitizers, Windows cross builds, the Windows
# program against Qt for Windows) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix}

# The layer order first (cheap): no include may run from a lower room to a
# higher one (docs/layers.txt; docs/DEVELOPING.md, "Layers").
if ! layers=$(python3 scripts/layers.py docs/layers.txt .); then
  echo "$layers" >&2
  exit 1
fi
echo "$layers" | tail -n 1

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"

# The Windows program: Qt for Windows comes from the per-machine cache, which
# the script builds first when it is missing (about 15 minutes on 12 cores).
TAVLEN_WIN_QT=$(scripts/build-qt-windows.sh)
export TAVLEN_WIN_QT
cmake --preset win64-app -DTAVLEN_WIN_QT="$TAVLEN_WIN_QT" >/dev/null
cmake --build --preset win64-app -j "$jobs"

# A fresh wine prefix for the Windows tests (also after an interrupted set-up).
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
fi

status=0
ctest --preset dev || status=1
ctest --preset win64 || status=1
ctest --preset win64-app || status=1
exit $status
