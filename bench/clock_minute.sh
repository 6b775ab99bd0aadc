#!/bin/sh
# One real minute of the main window under Xvfb (1920 x 1080), in a fresh
# private user (seconds shown, the default theme): what the program and the X
# server spend while the clock runs.
#
#   bench/clock_minute.sh [path/to/Tavlen] [seconds] [screenshot.png]
#
# Prints, over the measured span (after a 6 s settle): the program's CPU
# seconds per minute and share of one core, its wake-ups per second (context
# switches of all its threads, voluntary ones: a thread that went to sleep
# and was woken), its largest resident size, and the X server's CPU seconds
# per minute. Start it twice back to back (before and after) on the same
# machine: absolute figures move with the machine's load, which it prints.
set -eu
exe=${1:-build/release/host/Tavlen}
span=${2:-60}
shot=${3:-}
settle=6

work=$(mktemp -d)
trap 'kill "$app" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
for d in run home config data cache; do mkdir -p "$work/$d"; done
chmod 700 "$work/run"

n=150
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done

env XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" DISPLAY=":$n" QT_QPA_PLATFORM=xcb \
    "$exe" >"$work/out.log" 2>&1 &
app=$!
sleep "$settle"

# utime + stime of a process, in clock ticks
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# voluntary context switches summed over the threads alive now
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }

hz=$(getconf CLK_TCK)
a0=$(cpu "$app"); x0=$(cpu "$xvfb"); w0=$(switches "$app")
load0=$(cut -d' ' -f1 /proc/loadavg)
sleep "$span"
a1=$(cpu "$app"); x1=$(cpu "$xvfb"); w1=$(switches "$app")
load1=$(cut -d' ' -f1 /proc/loadavg)
rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$app/status")
if [ -n "$shot" ]; then
    xwd -root -display ":$n" -silent | convert xwd:- "$shot"
fi

awk -v a="$((a1 - a0))" -v x="$((x1 - x0))" -v w="$((w1 - w0))" -v hz="$hz" -v span="$span" \
    -v rss="$rss" -v l0="$load0" -v l1="$load1" -v cores="$(nproc)" 'BEGIN {
    printf "program: %.2f s CPU per minute (%.2f %% of a core), %.1f wake-ups/s, peak RSS %.0f MB\n",
        a / hz * 60 / span, a / hz / span * 100, w / span, rss / 1024
    printf "X server: %.2f s CPU per minute (%.2f %% of a core)\n", x / hz * 60 / span, x / hz / span * 100
    printf "machine load: %s at the start, %s at the end (%d cores)\n", l0, l1, cores
}'
