#!/usr/bin/env bash
# A real minute of the program at rest under Xvfb (1920 x 1080x24), each run in
# a private user of its own and on an X server of its own: what the program
# and the X server spend while the clock runs.
#
#   bench/clock_minute.sh [-s SECONDS] [-r RUNS] [-c SCENES] [-o SHOTS] [TAVLEN ...]
#
#   TAVLEN   programs to measure (default build/release/host/Tavlen). Given
#            two or more, each round runs them side by side, each on its own
#            X server, so they meet the same load of the machine.
#   -s       measured span in seconds (default 60), after a settle of 6 s
#   -r       rounds (default 3); the figures printed are the medians
#   -c       scenes, comma-separated (default main,first,widget,compact):
#              main     the main window, seconds shown, in a profile past the
#                       first run (made once by a first run of the first
#                       program, which is then ended)
#              first    the main window on a first run: fresh profile, the
#                       welcome dialog open
#              widget   the desktop widget clock (seconds shown)
#              compact  the compact timer of a running 25-minute countdown
#                       (started through the countdown picker with clicks)
#   -o DIR   keeps a screenshot of every run's end in DIR
#
# Per scene and program: CPU seconds per minute and share of one core, the
# resident size at the end of the span (at rest), its anonymous part (the
# program's own memory; the rest are pages of files, which a machine short of
# memory takes back now and then) and its peak, wake-ups per
# second (voluntary context switches of all the program's threads: a thread
# that slept and was woken; the main thread's alone in brackets), the X
# server's CPU and its share of the two together, and whether the media
# framework (GStreamer) was loaded. The last columns set the program against
# a reference measured the same way: 136 MB resident and 80.9 % of a core
# (the leanest flip clock we know of, in C and SDL2).
#
# X display numbers start at TAVLEN_BENCH_DISPLAY (default 150); each run
# takes the next free one.
set -eu

span=60
rounds=3
scenes=main,first,widget,compact
shots=
settle=6
while getopts s:r:c:o: opt; do
    case $opt in
    s) span=$OPTARG ;;
    r) rounds=$OPTARG ;;
    c) scenes=$OPTARG ;;
    o) shots=$OPTARG; mkdir -p "$shots" ;;
    *) sed -n '2,35p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- build/release/host/Tavlen
exes=()
for e in "$@"; do exes+=("$(readlink -f "$e")"); done

ref_rss_mb=136
ref_cpu_pct=80.9

top=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$top"
}
trap cleanup EXIT

next_display=${TAVLEN_BENCH_DISPLAY:-150}
take_display() {
    local n=$next_display
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    next_display=$((n + 1))
    display=$n
}

start_x() {  # $1 display -> xpid
    Xvfb ":$1" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    pids+=("$xpid")
    local i=0
    while [ ! -e "/tmp/.X11-unix/X$1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
}

start_app() {  # $1 exe, $2 profile, $3 display, rest: arguments -> apid
    local exe=$1 home=$2 d=$3
    shift 3
    mkdir -p "$home"/{run,home,config,data,cache}
    chmod 700 "$home/run"
    env XDG_RUNTIME_DIR="$home/run" HOME="$home/home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" DISPLAY=":$d" QT_QPA_PLATFORM=xcb \
        "$exe" "$@" >>"$home/out.log" 2>&1 &
    apid=$!
    pids+=("$apid")
}

# The profile of a user past the first run: the first program's own first run,
# ended once it has stored its settings.
seed=$top/seed
make_seed() {
    take_display
    start_x "$display"
    start_app "${exes[0]}" "$seed" "$display"
    local i=0
    while ! grep -qs '"deviceId"' "$seed"/data/*/tavlen_main.json && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
    sleep 2
    kill "$apid" "$xpid" 2>/dev/null || true
    wait "$apid" "$xpid" 2>/dev/null || true
    rm -rf "$seed/run" "$seed/out.log"
    grep -qs '"deviceId"' "$seed"/data/*/tavlen_main.json || { echo "no settings stored by the first run" >&2; exit 1; }
}

# utime + stime of a process, in clock ticks
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# voluntary context switches summed over the threads alive now
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
main_switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# The launch argument of the desktop widget (index 1).
widget_argument=$(printf '{"name":"plugin","plugin_index":1}' | base64 -w0)

# One run: $1 exe, $2 scene, $3 result file, $4 X display
measure() {
    local exe=$1 scene=$2 out=$3 d=$4 home
    home=$(mktemp -d -p "$top")
    start_x "$d"
    local xp=$xpid
    case $scene in
    first) ;;
    *) cp -r "$seed"/. "$home"/ ;;
    esac
    if [ "$scene" = compact ]; then
        # The countdown picker opens on the compact run mode.
        local main
        main=$(ls "$home"/data/*/tavlen_main.json)
        python3 - "$main" <<'EOF'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["desktopCountdownCompact"] = True
json.dump(d, open(p, "w"))
EOF
    fi
    case $scene in
    widget) start_app "$exe" "$home" "$d" "$widget_argument" --desktop-widget ;;
    *) start_app "$exe" "$home" "$d" ;;
    esac
    local ap=$apid
    if [ "$scene" = compact ]; then
        # The page's countdown button, the picker's Countdown tab (the mini
        # widget run mode is chosen already), OK: a 25-minute countdown in
        # the compact timer. Places of the default layout at 1920 x 1080.
        sleep 5
        local at
        for at in "1238 198" "894 310" "1096 832"; do
            DISPLAY=":$d" xdotool mousemove $at click 1 2>/dev/null || true
            sleep 1.5
        done
    fi
    sleep "$settle"
    local a0 x0 w0 m0 a1 x1 w1 m1
    a0=$(cpu "$ap"); x0=$(cpu "$xp"); w0=$(switches "$ap"); m0=$(main_switches "$ap")
    sleep "$span"
    a1=$(cpu "$ap"); x1=$(cpu "$xp"); w1=$(switches "$ap"); m1=$(main_switches "$ap")
    local rss hwm anon threads gst=no
    rss=$(status_kb "$ap" VmRSS); hwm=$(status_kb "$ap" VmHWM); anon=$(status_kb "$ap" RssAnon)
    threads=$(ls "/proc/$ap/task" | wc -l)
    grep -q 'libgstreamer-1.0' "/proc/$ap/maps" && gst=yes
    if [ -n "$shots" ]; then
        DISPLAY=":$d" xwd -root -silent | convert xwd:- "$shots/$scene-$(basename "$(dirname "$(dirname "$exe")")")-$(basename "$exe")-$(basename "$home").png" || true
    fi
    kill "$ap" "$xp" 2>/dev/null || true
    wait "$ap" "$xp" 2>/dev/null || true
    echo "$((a1 - a0)) $((x1 - x0)) $((w1 - w0)) $((m1 - m0)) $rss $hwm $threads $gst $anon" >>"$out"
    rm -rf "$home"
}

case ",$scenes," in *,main,* | *,widget,* | *,compact,*) make_seed ;; esac

IFS=, read -r -a scene_list <<<"$scenes"
for ((r = 1; r <= rounds; r++)); do
    for scene in "${scene_list[@]}"; do
        for i in "${!exes[@]}"; do
            take_display  # here: the runs of a round go on side by side
            measure "${exes[$i]}" "$scene" "$top/$scene.$i" "$display" &
            pids+=("$!")
        done
        wait
    done
done

hz=$(getconf CLK_TCK)
printf 'span %s s, %s rounds, medians; machine load %s (%d cores)\n' "$span" "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)"
printf '%-8s %-44s %7s %7s %7s %7s %7s %9s %7s %7s %4s %8s %8s\n' scene program "cpu%" "rss MB" "anon MB" "peak MB" "wake/s" "(main)" "X cpu%" "X share" gst "rss/ref" "cpu/ref"
for scene in "${scene_list[@]}"; do
    for i in "${!exes[@]}"; do
        awk -v hz="$hz" -v span="$span" -v scene="$scene" -v exe="${exes[$i]}" -v rr="$ref_rss_mb" -v rc="$ref_cpu_pct" '
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        { n++; c[n] = $1 / hz / span * 100; x[n] = $2 / hz / span * 100; w[n] = $3 / span; m[n] = $4 / span
          rs[n] = $5 / 1024; pk[n] = $6 / 1024; an[n] = $9 / 1024; sh[n] = ($1 + $2) > 0 ? $2 / ($1 + $2) * 100 : 0; g = $8 }
        END {
            if (!n) exit
            name = exe; if (length(name) > 44) name = "..." substr(name, length(name) - 40)
            cm = median(c, n); rm = median(rs, n)
            printf "%-8s %-44s %7.2f %7.1f %7.1f %7.1f %7.1f %9.1f %7.2f %6.0f%% %4s %8.3f %8.4f\n", scene, name, cm, rm,
                median(an, n), median(pk, n), median(w, n), median(m, n), median(x, n), median(sh, n), g, rm / rr, cm / rc
        }' "$top/$scene.$i"
    done
done
