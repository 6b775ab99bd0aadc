#!/usr/bin/env bash
# The Windows program's other roles under wine, from its deploy folder, on a
# display of two monitors side by side (one Xvfb screen of 3840x1080 split into
# two RandR monitors, which Xvfb reports through Xinerama; wine's X11 driver is
# told to read Xinerama for this run, its XRandR side sees a single output):
#  - the screensaver: the shipped Tavlen.scr starts one process per monitor,
#    each window covers its own monitor, and pointer input ends them;
#  - the preview: one window on monitor 1, ended by a key;
#  - the desktop widget: its window, its channel answering a second start of
#    the same number, its Run value written as `startup` asks;
#  - the widget's settings window, opened from the widget's menu: Save writes
#    the store and replaces the widget with a new process.
# Screenshots go to the given folder (wine-<role>.png). Every wait is bounded
# polling. The wine server is restarted for the display's monitors and again
# at the end (CTest runs this test alone).
#   wine_roles_test.sh <deploy folder> <screenshot folder>
set -uo pipefail
deploy=$(cd "$1" && pwd)
shots=$2
export WINEDEBUG=-all
. "$(dirname "${BASH_SOURCE[0]}")/wine_checks.sh"

x11_key='HKCU\Software\Wine\X11 Driver'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
app_key='HKCU\Software\cn.kenmora.tavlen'
cleanup() {
  wine reg delete "$x11_key" /v UseXRandR /f >/dev/null 2>&1
  wine reg delete "$run_key" /v Tavlen_plugin_1 /f >/dev/null 2>&1
  [[ -n ${store:-} ]] && rm -f "$store"
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
}
trap cleanup EXIT

[[ -f $deploy/Tavlen.exe && -f $deploy/Tavlen.scr ]] || { echo "FAILED: no Tavlen.exe and Tavlen.scr in $deploy"; exit 1; }
mkdir -p "$shots"

# Two monitors, and a wine server that starts on them.
xrandr --setmonitor tavlen-left 1920/508x1080/286+0+0 screen >/dev/null &&
  xrandr --setmonitor tavlen-right 1920/508x1080/286+1920+0 none >/dev/null ||
  { echo "FAILED: the display cannot be split into two monitors (Xvfb -noreset with RANDR?)"; exit 1; }
wine reg add "$x11_key" /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1

# Wine's Z: drive is the Unix root; C: is the prefix's drive_c.
win_exe=Z:${deploy//\//\\}\\Tavlen.exe
unix_path() {  # C:\... -> the prefix's file
  local p=${1//\\//}
  echo "${WINEPREFIX:-$HOME/.wine}/drive_c/${p#[Cc]:/}"
}
{ read -r temp_folder; read -r data_folder; } < <(wine cmd /c 'echo %TEMP%& echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
wine_temp=$(unix_path "$temp_folder")
local_data=$(unix_path "$data_folder")
[[ -d $wine_temp && -d $local_data ]] || { echo "FAILED: wine's folders not found ($wine_temp, $local_data)"; exit 1; }
store=$local_data/cn.kenmora.tavlen/tavlen_plugin_1.json
log=$wine_temp/tavlen.log

# Process ids of this deploy folder's Tavlen.exe (a process shows its
# Windows path first), optionally only those whose command line also holds
# the given text.
tavlen_pids() {
  ps -eo pid=,args= | EXE=$win_exe ALSO=${1:-} awk \
    '{pid = $1; sub(/^ *[0-9]+ /, "")} index($0, ENVIRON["EXE"]) == 1 && index($0, ENVIRON["ALSO"]) {print pid}'
}
none_left() { [[ -z $(tavlen_pids) ]]; }
# Visible windows of Tavlen.exe as WIDTHxHEIGHT+X+Y, one a line, sorted.
windows() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^tavlen\.exe$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
  done | sort
}
windows_are() { [[ $(windows | tr '\n' ' ') == "$1 " ]]; }
window_of_size() { windows | grep -m1 "^$1+"; }
has_window_of_size() { [[ -n $(window_of_size "$1") ]]; }
logged() { grep -q -- "$2" "$1" 2>/dev/null; }
# The screen, or the window of the given geometry, as shots/wine-<name>.png.
xwd_to_png=$(cd "$(dirname "$0")/../windows" && pwd)/xwd_to_png.py
shot() {  # name [WxH+X+Y]
  local file=$shots/wine-$1.png w=0 h=0 x=0 y=0
  [[ -n ${2:-} ]] && IFS='x+' read -r w h x y <<<"$2"
  xwd -root -silent >"$shots/screen.xwd" || return 0
  if command -v convert >/dev/null; then
    convert "xwd:$shots/screen.xwd" ${2:+-crop "$2"} +repage "$file"
  else
    python3 "$xwd_to_png" "$shots/screen.xwd" "$file" ${2:+$x $y $w $h}
  fi && echo "screenshot: $file"
  rm -f "$shots/screen.xwd"
}
launch_argument() { printf '%s' "$1" | base64 -w0; }

# --- the screensaver on both monitors, started as Windows starts it ----------
rm -f "$wine_temp"/tavlen1.log "$wine_temp"/tavlen2.log
wine reg add "$app_key" /v Path /t REG_SZ /d "$win_exe" /f >/dev/null 2>&1
xdotool mousemove 960 540
wine "$deploy/Tavlen.scr" /s >/dev/null 2>&1
check "Tavlen.scr (i686) starts one screensaver per monitor" wait_for 300 windows_are "1920x1080+0+0 1920x1080+1920+0"
both_ready() { logged "$wine_temp/tavlen1.log" "ready for input" && logged "$wine_temp/tavlen2.log" "ready for input"; }
check "both screensavers take input" wait_for 300 both_ready
# What wine reports of the monitors, as each process logs its own.
check "monitor 1's screensaver logs its display" logged "$wine_temp/tavlen1.log" "Display 1 Scale:1.0 width:1920.0 height:1080.0 dx:0.0 dy:0.0"
check "monitor 2's screensaver logs its display" logged "$wine_temp/tavlen2.log" "Display 2 Scale:1.0 width:1920.0 height:1080.0 dx:1920.0 dy:0.0"
sleep 1  # the first flip settles before the picture
shot screensaver-monitors
xdotool mousemove 1000 600
sleep 0.2
xdotool mousemove 1200 700
check "pointer input ends both screensavers" wait_for 100 none_left

# --- the preview --------------------------------------------------------------
rm -f "$wine_temp"/tavlen1.log
wine "$deploy/Tavlen.exe" "$(launch_argument '{"name":"screen_saver_preview"}')" >/dev/null 2>&1 &
check "the preview covers monitor 1" wait_for 300 windows_are "1920x1080+0+0"
preview_ready() { logged "$wine_temp/tavlen1.log" "ready for input"; }
check "the preview takes input" wait_for 300 preview_ready
shot preview 1920x1080+0+0
xdotool key space
check "a key ends the preview" wait_for 100 none_left

# --- the desktop widget -------------------------------------------------------
wine reg delete "$run_key" /v Tavlen_plugin_1 /f >/dev/null 2>&1
mkdir -p "$(dirname "$store")"
printf '{"startup":true}' >"$store"
rm -f "$log"
widget_argument=$(launch_argument '{"name":"plugin","plugin_index":1}')
wine "$deploy/Tavlen.exe" "$widget_argument" --desktop-widget >/dev/null 2>&1 &
check "the widget window is shown" wait_for 300 has_window_of_size 400x160
widget_drawn() { logged "$log" "Window show" && logged "$log" "First frame"; }
check "the widget shows its first frame" wait_for 300 widget_drawn
run_value() {
  wine reg query "$run_key" /v Tavlen_plugin_1 2>/dev/null | tr -d '\r' | grep -qF "\"$win_exe\" $widget_argument --desktop-widget"
}
check "startup on: the Run value starts this widget" wait_for 100 run_value
widget=$(window_of_size 400x160)
shot widget "$widget"
first_widget=$(tavlen_pids)
timeout 60 wine "$deploy/Tavlen.exe" "$widget_argument" --desktop-widget >/dev/null 2>&1
second=$?
check "a second start of widget 1 exits 0" test "$second" -eq 0
raised() { logged "$log" "Widget channel: raise"; }
check "the running widget answered it on its channel" wait_for 50 raised
check "the first widget still runs" test "$(tavlen_pids)" == "$first_widget"

# --- its settings window, opened from its menu --------------------------------
# The widget's geometry WxH+X+Y: a right-click in its middle opens the menu at
# the pointer; "Settings" is its second entry.
IFS='x+' read -r _ _ wx wy <<<"$widget"
xdotool mousemove $((wx + 200)) $((wy + 80)) click 3
menu_open() { windows | grep -q "^180x[0-9]*+$((wx + 200))+$((wy + 80))$"; }
check "a right-click opens the widget's menu at the pointer" wait_for 100 menu_open
sleep 0.3  # it fades in
xdotool mousemove $((wx + 240)) $((wy + 135)) click 1
check "the menu's Settings opens the settings window" wait_for 300 has_window_of_size 400x620
settings=$(window_of_size 400x620)
IFS='x+' read -r _ _ sx sy <<<"$settings"
# The settings process opened the log afresh: its own first frame.
settings_drawn() { logged "$log" "First frame"; }
check "the settings window shows its first frame" wait_for 300 settings_drawn
shot widget-settings "$settings"
settings_pid=$(tavlen_pids "$(launch_argument '{"name":"plugin_settings"' | head -c 32)")
# The 24-hour switch, then Save.
xdotool mousemove $((sx + 338)) $((sy + 196)) click 1
sleep 0.3
xdotool mousemove $((sx + 249)) $((sy + 570)) click 1
replaced() {
  local now
  now=$(tavlen_pids --desktop-widget-replace)
  [[ -n $now ]] && ! kill -0 "$first_widget" 2>/dev/null && has_window_of_size 400x160
}
check "Save replaces the widget with a new process" wait_for 300 replaced ||
  { echo "windows: $(windows | tr '\n' ' ')"; ps -eo pid=,args= | grep -F "$win_exe" | grep -v grep; }
settings_gone() { ! kill -0 "$settings_pid" 2>/dev/null; }
check "the settings window ends after Save" wait_for 100 settings_gone
check "Save wrote the store" grep -q '"enable24Hour":true' "$store"
check "the Run value stays (startup still on)" run_value
new_drawn() { logged "$log" "First frame"; }
wait_for 100 new_drawn && shot widget-after-save "$(window_of_size 400x160)"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
