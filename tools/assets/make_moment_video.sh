#!/usr/bin/env bash
# Makes the moment videos of the program (committed, so a build needs none of
# the tools used here):
#   assets/videos/newyear.mp4        the built-in New Year celebration: the
#                                    digits 3, 2, 1 (the moment fires 3 s before
#                                    midnight), then 9 s of rockets and bursts;
#                                    no words. H.264 yuv420p + AAC, 1920x1080,
#                                    30 fps, +faststart.
#   assets/images/thumb/newyear.jpg  its card thumbnail, one frame at 960x540
#   tests/fixtures/moment/clip.mp4   a 1 s test clip at 320x180 with sound
# The New Year frames are drawn by tools/moment_video with the program's own
# moment painters and digit face; the sound track is made with sox from the
# cue times the tool writes (a bell on each digit, a thump and crackle on each
# burst), so picture and sound agree.
# Needs: a configured dev build (cmake --preset dev), ffmpeg with libx264 and
# the native AAC encoder, sox.
# Usage: tools/assets/make_moment_video.sh [build folder]   (default: build/dev)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/dev}
for tool in ffmpeg sox; do
  command -v $tool >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
encoders=$(ffmpeg -hide_banner -encoders 2>/dev/null)
grep -qw libx264 <<<"$encoders" || { echo "ffmpeg lacks libx264" >&2; exit 1; }
cmake --build "$build" --target moment_video >/dev/null
tool=$build/tools/moment_video/moment_video

video=$root/assets/videos/newyear.mp4
thumb=$root/assets/images/thumb/newyear.jpg
clip=$root/tests/fixtures/moment/clip.mp4
mkdir -p "$(dirname "$video")" "$(dirname "$thumb")" "$(dirname "$clip")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Same input, same bytes: no encoder tag, no creation time, one x264 thread.
common=(-hide_banner -loglevel error -y -fflags +bitexact)
x264=(-map_metadata -1 -c:v libx264 -preset slow -profile:v high -pix_fmt yuv420p -threads 1
      -x264-params "no-info=1" -flags +bitexact -movflags +faststart)

# ------------------------------------------------------------ the celebration
len=12
# The sound: one short sample per cue kind, each placed at its cue and mixed.
rate=44100
sox -n -r $rate -c 1 "$work/bell.wav" synth 0.9 pluck 880 pluck 1320 remix - fade 0 0.9 0.8 gain -6
sox -n -r $rate -c 1 "$work/thump.wav" synth 0.45 brownnoise gain -4 lowpass 300 fade 0 0.45 0.4 gain -1
sox -n -r $rate -c 1 "$work/crackle.wav" synth 1.1 whitenoise gain -10 tremolo 23 90 highpass 2500 fade 0.05 1.1 0.9 gain -6
sox -m "$work/thump.wav" "$work/crackle.wav" "$work/burst.wav"
# The picture, encoded as it is drawn; the cues come with it.
"$tool" --cues "$work/cues.txt" | ffmpeg "${common[@]}" \
  -f rawvideo -pix_fmt rgb24 -s 1920x1080 -r 30 -i - "${x264[@]}" -crf 28 -g 60 -t $len "$work/picture.mp4"

sox -n -r $rate -c 1 "$work/silence.wav" trim 0 $len
parts=("$work/silence.wav")
n=0
while read -r kind at; do
  n=$((n + 1))
  sox "$work/$kind.wav" "$work/cue$n.wav" pad "$at" 0
  parts+=("$work/cue$n.wav")
done < "$work/cues.txt"
sox -m "${parts[@]}" -c 2 "$work/sound.wav" trim 0 $len norm -3

ffmpeg "${common[@]}" -i "$work/picture.mp4" -i "$work/sound.wav" -map 0:v -map 1:a -map_metadata -1 \
  -c:v copy -c:a aac -b:a 96k -ar $rate -ac 2 -flags +bitexact -movflags +faststart -t $len "$video"
"$tool" --still 9.5 "$work/still.png"
ffmpeg "${common[@]}" -i "$work/still.png" -map_metadata -1 -vf "scale=960:540" -q:v 3 "$thumb"

# ------------------------------------------------------------ the test clip
ffmpeg "${common[@]}" \
  -f lavfi -i "testsrc2=s=320x180:r=30:d=1" \
  -f lavfi -i "sine=frequency=660:sample_rate=$rate:d=1" \
  -map 0:v -map 1:a "${x264[@]}" -crf 36 -c:a aac -b:a 32k -ac 1 -flags +bitexact -t 1 "$clip"

ls -l "$video" "$thumb" "$clip"
