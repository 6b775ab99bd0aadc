#!/usr/bin/env bash
# Builds every target (Linux with sanitizers, Windows cross builds, the fuzz
# programs, the Windows program against Qt for Windows) and runs every test.
#
# Qt for Windows (scripts/build-qt-windows.sh, once per machine) does not need
# the rest: when its cache is missing it builds from the start, beside the
# Linux build and tests, at a lower priority so that it takes the cores the
# rest leaves idle; only the Windows program waits for it. Its phase lines
# ([qt-windows]) show among the others and all of them go to
# build/qt-windows.log. The fuzz programs build beside the Linux tests
# (build/fuzz-build.log). Each step prints the time since the start.
#   JOBS     parallel jobs of the builds (default: the core count)
#   QT_JOBS  parallel jobs of the Qt for Windows build (default: JOBS)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix}
mkdir -p build

# The layer order first (cheap): no include may run from a lower room to a
# higher one (docs/layers.txt; docs/DEVELOPING.md, "Layers").
if ! layers=$(python3 scripts/layers.py docs/layers.txt .); then
  echo "$layers" >&2
  exit 1
fi
echo "$layers" | tail -n 1

started=$SECONDS
step() { local s=$(( SECONDS - started )); printf '== %d:%02d %s\n' $(( s / 60 )) $(( s % 60 )) "$*"; }
fail() { step "FAILED: $*" >&2; exit 1; }

qt_pid= fuzz_pid=
qt_log=build/qt-windows.log
fuzz_log=build/fuzz-build.log
# On the way out (failure, Ctrl-C) the background builds stop too; the Qt
# build leaves no half cache and resumes next time.
stop_background() {
  local pid
  for pid in $qt_pid $fuzz_pid; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM -- "-$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}
trap stop_background EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Qt for Windows: started first when it is not there yet; each background job
# in its own process group, so that stopping it reaches all of it.
if TAVLEN_WIN_QT=$(scripts/build-qt-windows.sh --ready); then
  step "Qt for Windows is ready: $TAVLEN_WIN_QT"
else
  step "Qt for Windows is not built yet: building it beside the rest (log $qt_log)"
  set -m
  (
    set -o pipefail
    QT_JOBS=${QT_JOBS:-$jobs} nice -n 10 scripts/build-qt-windows.sh 2>&1 >build/qt-windows.prefix |
      tee "$qt_log" >&2
  ) &
  qt_pid=$!
  set +m
fi

step "Linux build (build/dev)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" || fail "the Linux build (output above)"
step "Windows cross builds (build/win64, build/win32)"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs" || fail "the win64 build (output above)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" || fail "the win32 build (output above)"

# The fuzz programs (clang): built, not run (the dev tests replay their
# inputs); beside the tests, below their priority.
step "fuzz programs (build/fuzz) building beside the tests (log $fuzz_log)"
set -m
(
  cmake --preset fuzz >"$fuzz_log" 2>&1 &&
    nice -n 5 cmake --build --preset fuzz -j "$jobs" --target fuzz_all >>"$fuzz_log" 2>&1
) &
fuzz_pid=$!
set +m

# A fresh wine prefix for the Windows tests (also after an interrupted set-up),
# and its 32-bit side for a prefix made before wine32 was installed.
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
elif [[ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]]; then
  # Without its time stamp wine brings the prefix up to date at the next start.
  rm -f "$WINEPREFIX/.update-timestamp"
  wine cmd /c exit >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
fi

status=0
failed=()
step "Linux tests"
ctest --preset dev || { status=1; failed+=("Linux tests"); }
step "Windows tests under wine (build/win64)"
ctest --preset win64 || { status=1; failed+=("Windows tests (win64)"); }

fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
fuzz_pid=
if (( fuzz_status == 0 )); then
  step "fuzz programs built"
else
  step "the fuzz programs did not build; see $fuzz_log"
  tail -n 20 "$fuzz_log" | sed 's/^/  | /'
  status=1; failed+=("fuzz build ($fuzz_log)")
fi

# The Windows program: Qt for Windows from the per-machine cache.
if [[ -n $qt_pid ]]; then
  if kill -0 "$qt_pid" 2>/dev/null; then step "waiting for Qt for Windows"; fi
  qt_status=0
  wait "$qt_pid" || qt_status=$?
  qt_pid=
  if (( qt_status != 0 )); then
    fail "Qt for Windows; see $qt_log (and the log it names)${failed[*]:+; also: ${failed[*]}}"
  fi
  TAVLEN_WIN_QT=$(tail -n 1 build/qt-windows.prefix)
fi
export TAVLEN_WIN_QT
step "the Windows program (build/win64-app)"
cmake --preset win64-app -DTAVLEN_WIN_QT="$TAVLEN_WIN_QT" >/dev/null
cmake --build --preset win64-app -j "$jobs" || fail "the Windows program's build (output above)"
step "Windows program tests under wine (build/win64-app)"
ctest --preset win64-app || { status=1; failed+=("Windows program tests (win64-app)"); }

if (( status == 0 )); then
  step "all built, every test passed"
else
  step "FAILED: ${failed[*]}"
fi
exit $status
