#!/usr/bin/env bash
# The Windows program under wine, run from its deploy folder on the caller's
# display (Xvfb): the main window starts and shows the clock, a second start
# hands its arguments over through the pipe and exits 0, a screensaver process
# for monitor 2 writes its own log, and the registry values land under HKCU.
# Every wait is bounded polling of what wine does, never a fixed sleep.
#   wine_app_test.sh <deploy folder> [screenshot.png]
set -uo pipefail
deploy=$1
shot=${2:-}
exe=$deploy/Tavlen.exe
export WINEDEBUG=-all
. "$(dirname "${BASH_SOURCE[0]}")/wine_checks.sh"

# Ends the Tavlen processes this test started (only those: by image name in
# this wine prefix) and the launchers of them.
children=()
cleanup() {
  wine taskkill /F /IM Tavlen.exe >/dev/null 2>&1 || true
  for pid in "${children[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

[[ -f $exe ]] || { echo "FAILED: no $exe"; exit 1; }
wine_temp=$(winepath -u "$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
[[ -d $wine_temp ]] || { echo "FAILED: wine's temporary folder not found ($wine_temp)"; exit 1; }
rm -f "$wine_temp"/tavlen.log "$wine_temp"/tavlen2.log
wine reg delete 'HKCU\Software\cn.kenmora.tavlen' /v Path /f >/dev/null 2>&1 || true

# The main window.
wine "$exe" >"$wine_temp/tavlen-main.out" 2>&1 &
main=$!
children+=("$main")
main_window() { xdotool search --onlyvisible --name '^Tavlen( Flip Clock)?$' 2>/dev/null | head -1; }
shown() { [[ -n $(main_window) ]]; }
check "the main window is shown" wait_for 900 shown
# The window may still be replaced while the program starts: read it afresh.
geometry=""
sized() {
  local window
  window=$(main_window)
  [[ -n $window ]] || return 1
  geometry=$(xwininfo -id "$window" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [[ ${geometry%x*} -ge 400 && ${geometry#*x} -ge 300 ]] 2>/dev/null
}
check "the main window has its size" wait_for 100 sized
echo "main window: $geometry"
if [[ -n $shot ]] && command -v xwd >/dev/null && command -v convert >/dev/null; then
  # For a look by eye: the first frames reach the screen before the picture is taken.
  sleep 2
  xwd -silent -id "$(main_window)" 2>/dev/null | convert xwd:- "$shot" 2>/dev/null && echo "screenshot: $shot"
fi
check "the main instance writes its log" wait_for 300 test -s "$wine_temp/tavlen.log"

# Registry values of the current user.
registry_path() {
  wine reg query 'HKCU\Software\cn.kenmora.tavlen' /v Path 2>/dev/null | tr -d '\r' | grep -qi 'Tavlen\.exe'
}
check "the executable path is in HKCU\\Software\\cn.kenmora.tavlen" wait_for 300 registry_path

# A second start hands over and ends with 0; the first one keeps running.
timeout 120 wine "$exe" >/dev/null 2>&1
second=$?
echo "second start exit code: $second"
check "a second start exits 0" test "$second" -eq 0
check "the first instance still runs" kill -0 "$main"
windows_count() { [[ $(xdotool search --onlyvisible --name '^Tavlen( Flip Clock)?$' 2>/dev/null | wc -l) -eq 1 ]]; }
check "one main window only" windows_count

# The screensaver for monitor 2: its own log file.
argument=$(printf '{"name":"screen_saver","screen_index":2}' | base64 -w0)
wine "$exe" "$argument" >/dev/null 2>&1 &
children+=("$!")
check "the screensaver for monitor 2 writes tavlen2.log" wait_for 600 test -s "$wine_temp/tavlen2.log"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
