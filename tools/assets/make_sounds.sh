#!/usr/bin/env bash
# Makes every sound of the program under assets/sounds/ (committed, so a build
# needs none of the tools used here):
#   bim/0..11.mp3                 the twelve tick sounds
#   hourly/chime/1.mp3            the chime
#   hourly/<gender>/<language>/HH.mp3
#                                 the spoken hours, 24 × female/male × mandarin,
#                                 cantonese, english (espeak-ng)
#   background/*.mp3              the white-noise loops
# Needs: sox with MP3 support (libsox-fmt-mp3), espeak-ng, python3.
# Usage: tools/assets/make_sounds.sh [output folder]   (default: assets/sounds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/assets/sounds}
for tool in sox espeak-ng python3; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
sox -h | grep -q 'FILE FORMATS:.* mp3' || { echo "sox cannot write mp3 (install libsox-fmt-mp3)" >&2; exit 1; }

rate=22050
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOX_OPTS="-q -D -R"   # quiet, no dither, fixed random seeds: the same files every run

# wav -> mono mp3 at a fixed bit rate (kbps), normalised to the given peak (dBFS)
to_mp3() {  # in.wav out.mp3 kbps gain_db
  mkdir -p "$(dirname "$2")"
  sox "$1" -r $rate -c 1 -C "$3" "$2" gain -n "$4"
}

# ---------------------------------------------------------------- tick sounds
mkdir -p "$out/bim"
tick() {  # n sox-synth-and-effects...
  local n=$1; shift
  sox -n -r $rate -c 1 "$work/bim$n.wav" "$@"
  to_mp3 "$work/bim$n.wav" "$out/bim/$n.mp3" 48 -3
}
tick 0  synth 0.035 square 2100 highpass 900 fade q 0.001 0.035 0.03           # quartz wall clock
tick 1  synth 0.025 sine 3200 fade q 0.001 0.025 0.02                          # stopwatch
tick 2  synth 0.14 sine 190 synth 0.14 brownnoise mix lowpass 900 fade q 0.002 0.14 0.12  # punch clock
tick 3  synth 0.40 pluck 196 synth 0.40 pluck mix 392 fade q 0.002 0.4 0.35     # grandfather clock
tick 4  synth 0.045 square 1500 lowpass 4000 fade q 0.001 0.045 0.035          # kitchen timer
tick 5  synth 0.018 whitenoise highpass 2200 fade q 0.001 0.018 0.015          # stopwatch click
tick 6  synth 0.08 pluck 1250 fade q 0.001 0.08 0.07                           # wind-up clock
tick 7  synth 0.06 pinknoise bandpass 1400 600 synth 0.06 sine mix 140 fade q 0.001 0.06 0.05  # flip clock
tick 8  synth 0.18 sine 680 fade q 0.01 0.18 0.1                               # cuckoo clock
tick 9  synth 0.09 sine 3900 fade q 0.003 0.09 0.01                            # digital beep
tick 10 synth 0.07 pluck 820 synth 0.07 whitenoise mix highpass 400 fade q 0.001 0.07 0.06  # chess clock
tick 11 synth 0.015 sine 5200 fade q 0.001 0.015 0.012                         # pocket watch

# ---------------------------------------------------------------------- chime
# four bell strokes (E5 G#5 F#5 B4), each a struck partial set with a long decay
bell() {  # freq start out
  local f2 f3
  f2=$(python3 -c "print(round($1 * 2.76, 2))"); f3=$(python3 -c "print(round($1 * 5.4, 2))")
  sox -n -r $rate -c 1 "$work/bell_tone.wav" synth 2.2 sine "$1" synth 2.2 sine mix "$f2" \
    synth 2.2 sine mix "$f3" fade p 0.005 2.2 2.1
  sox "$work/bell_tone.wav" "$3" pad "$2" 0
}
bell 659.26 0.0 "$work/b1.wav"
bell 830.61 0.6 "$work/b2.wav"
bell 739.99 1.2 "$work/b3.wav"
bell 493.88 1.8 "$work/b4.wav"
sox -m "$work/b1.wav" "$work/b2.wav" "$work/b3.wav" "$work/b4.wav" "$work/chime.wav"
to_mp3 "$work/chime.wav" "$out/hourly/chime/1.mp3" 48 -2

# --------------------------------------------------------------- spoken hours
mandarin_hour() {
  local d=(零 一 两 三 四 五 六 七 八 九 十 十一 十二 十三 十四 十五 十六 十七 十八 十九 二十 二十一 二十二 二十三)
  echo "现在时间，${d[$1]}点整。"
}
cantonese_hour() {
  local d=(零 一 兩 三 四 五 六 七 八 九 十 十一 十二 十三 十四 十五 十六 十七 十八 十九 二十 二十一 二十二 二十三)
  echo "而家時間，${d[$1]}點正。"
}
english_hour() {
  local w=(twelve one two three four five six seven eight nine ten eleven)
  local h=$1
  if ((h == 0)); then echo "It's twelve o'clock, midnight."
  elif ((h == 12)); then echo "It's twelve o'clock, noon."
  elif ((h < 5)); then echo "It's ${w[h]} o'clock at night."
  elif ((h < 12)); then echo "It's ${w[h]} o'clock in the morning."
  elif ((h < 18)); then echo "It's ${w[h - 12]} o'clock in the afternoon."
  else echo "It's ${w[h - 12]} o'clock in the evening."
  fi
}
for gender in female male; do
  variant=f3; [[ $gender == male ]] && variant=m3
  for language in mandarin cantonese english; do
    case $language in
      mandarin) voice=cmn; speed=150 ;;
      cantonese) voice=yue; speed=150 ;;
      english) voice=en; speed=155 ;;
    esac
    for h in $(seq 0 23); do
      hh=$(printf '%02d' "$h")
      text=$("${language}_hour" "$h")
      espeak-ng -v "$voice+$variant" -s $speed -w "$work/voice.wav" "$text"
      # a short lead-in and tail so the voice never starts or ends cut
      sox "$work/voice.wav" "$work/voice2.wav" silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse pad 0.05 0.15
      to_mp3 "$work/voice2.wav" "$out/hourly/$gender/$language/$hh.mp3" 24 -2
    done
  done
done

# ---------------------------------------------------------- white-noise loops
# Each loop is made LEN+XF seconds long; the last XF seconds are then faded
# into the first XF (equal power), so the end runs on into the start without a
# seam. Fades of 25 ms at both ends keep the codec's own padding (and the
# player's restart) from clicking.
LEN=16
XF=2
TOTAL=$((LEN + XF))
mkdir -p "$out/background"
events() {  # kind seed out.wav
  python3 "$here/sound_events.py" "$1" $TOTAL $rate "$2" "$3"
}
bed() {  # out.wav sox-synth-and-effects... (TOTAL seconds)
  local f=$1; shift
  sox -n -r $rate -c 1 "$f" synth $TOTAL "$@"
}
loop() {  # in.wav name kbps
  local in=$1 name=$2
  sox "$in" "$work/head.wav" trim 0 $XF fade q $XF
  sox "$in" "$work/mid.wav" trim $XF $((LEN - XF))
  sox "$in" "$work/tail.wav" trim $LEN $XF fade q 0 $XF $XF
  sox -m "$work/head.wav" "$work/tail.wav" "$work/joined.wav"
  sox "$work/joined.wav" "$work/mid.wav" "$work/loop.wav" fade t 0.025 $LEN 0.025
  to_mp3 "$work/loop.wav" "$out/background/$name.mp3" "$3" -4
}
mix() {  # out.wav in1.wav vol1 in2.wav vol2 ...
  local o=$1; shift
  local args=()
  while (($#)); do args+=(-v "$2" "$1"); shift 2; done
  sox -m "${args[@]}" "$o"
}

# ocean: deep surf that swells every eight seconds
bed "$work/n.wav" brownnoise lowpass 1200 tremolo 0.125 85
loop "$work/n.wav" ocean 40

# rain: bright steady noise with a patter of drops
bed "$work/r.wav" pinknoise highpass 400 lowpass 9000
events drips 11 "$work/rd.wav"; sox "$work/rd.wav" "$work/rd2.wav" highpass 1500
mix "$work/m.wav" "$work/r.wav" 1.0 "$work/rd2.wav" 0.25
cp "$work/m.wav" "$work/rain_bed.wav"
loop "$work/m.wav" rain 40

# campfire: a low roar with crackle
bed "$work/f.wav" brownnoise lowpass 500 tremolo 0.5 30
events crackle 3 "$work/fc.wav"; sox "$work/fc.wav" "$work/fc2.wav" highpass 1200
mix "$work/m.wav" "$work/f.wav" 0.5 "$work/fc2.wav" 1.0
loop "$work/m.wav" campfire 40

# stream: babbling mid-band noise
bed "$work/s.wav" pinknoise bandpass 1800 2000 tremolo 6 25
bed "$work/s2.wav" brownnoise lowpass 700 tremolo 0.3 40
mix "$work/stream.wav" "$work/s.wav" 0.8 "$work/s2.wav" 0.6
loop "$work/stream.wav" water_stream 40

# forest: wind in leaves with a distant bird now and then
bed "$work/w.wav" pinknoise lowpass 2500 tremolo 0.1 60
events chirps 5 "$work/fb.wav"
mix "$work/m.wav" "$work/w.wav" 0.8 "$work/fb.wav" 0.25
loop "$work/m.wav" forest 40

# cafe: murmur of voices and the odd cup
bed "$work/c.wav" brownnoise bandpass 600 900 tremolo 3.3 35
events clinks 7 "$work/cc.wav"
mix "$work/m.wav" "$work/c.wav" 0.9 "$work/cc.wav" 0.5
loop "$work/m.wav" cafe 40

# white noise: plain, softened at the very top
bed "$work/wn.wav" whitenoise lowpass 10000
loop "$work/wn.wav" white_noise 40

# birds: chirps over a quiet bed
events chirps 8 "$work/bb.wav"
bed "$work/bq.wav" pinknoise lowpass 1500
mix "$work/m.wav" "$work/bb.wav" 1.0 "$work/bq.wav" 0.08
loop "$work/m.wav" birds 40

# thunder: rain with a slow rumble that rolls in and out
bed "$work/th.wav" brownnoise lowpass 160 tremolo 0.0625 95
mix "$work/m.wav" "$work/rain_bed.wav" 0.6 "$work/th.wav" 1.0
loop "$work/m.wav" thunder 40

# night: crickets over a low hum of air
events crickets 9 "$work/nc.wav"
bed "$work/nb.wav" brownnoise lowpass 400
mix "$work/m.wav" "$work/nc.wav" 1.0 "$work/nb.wav" 0.15
loop "$work/m.wav" night 40

# nature: a stream with birds
events chirps 12 "$work/nb2.wav"
mix "$work/m.wav" "$work/stream.wav" 0.6 "$work/nb2.wav" 0.3
loop "$work/m.wav" nature 40

# raindrops: drops falling into water
events drips 4 "$work/dd.wav"
bed "$work/dq.wav" brownnoise lowpass 300
mix "$work/m.wav" "$work/dd.wav" 1.0 "$work/dq.wav" 0.05
loop "$work/m.wav" water_dripping 40

echo "sounds written to $out ($(du -sh "$out" | cut -f1))"
