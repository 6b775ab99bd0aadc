#!/usr/bin/env bash
# Makes the moment videos of the program (committed, so a build needs none of
# the tools used here):
#   assets/videos/newyear.mp4        the built-in New Year celebration: the
#                                    digits 3, 2, 1 (the moment fires 3 s before
#                                    midnight), then about 9 s of rockets and
#                                    bursts; no words. H.264 yuv420p + AAC,
#                                    1920x1080, 30 fps, +faststart.
#   assets/images/thumb/newyear.jpg  its card thumbnail, one frame at 960x540
#   tests/fixtures/moment/clip.mp4   a 1 s test clip at 320x180 with sound
# Every frame and the sound track are drawn by ffmpeg's own sources and
# filters (lavfi); the digits use assets/fonts/RobotoCondensed-Bold.ttf.
# Needs: ffmpeg with libx264, the native AAC encoder and drawtext (freetype),
# as Debian's ffmpeg package has them.
# Usage: tools/assets/make_moment_video.sh [repository root]   (default: this tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-$here/../..}" && pwd)
command -v ffmpeg >/dev/null || { echo "missing tool: ffmpeg" >&2; exit 1; }
encoders=$(ffmpeg -hide_banner -encoders 2>/dev/null) filters=$(ffmpeg -hide_banner -filters 2>/dev/null)
grep -qw libx264 <<<"$encoders" || { echo "ffmpeg lacks libx264" >&2; exit 1; }
for need in drawtext geq gradients aevalsrc; do
  grep -qw "$need" <<<"$filters" || { echo "ffmpeg lacks the $need filter" >&2; exit 1; }
done

font=$root/assets/fonts/RobotoCondensed-Bold.ttf
video=$root/assets/videos/newyear.mp4
thumb=$root/assets/images/thumb/newyear.jpg
clip=$root/tests/fixtures/moment/clip.mp4
mkdir -p "$(dirname "$video")" "$(dirname "$thumb")" "$(dirname "$clip")"
# Same input, same bytes: no encoder tag, no creation time, one x264 thread.
common=(-hide_banner -loglevel error -y -fflags +bitexact)
x264=(-map_metadata -1 -c:v libx264 -preset slow -profile:v high -pix_fmt yuv420p -threads 1
      -x264-params "no-info=1" -flags +bitexact -movflags +faststart)
aac=(-c:a aac -b:a 96k -ar 44100 -ac 2 -flags +bitexact)

# ------------------------------------------------------------ the celebration
len=12     # seconds
fps=30
# Bursts are drawn on a 480x270 field and scaled up (their glow hides the
# scaling). One burst: "start x y red green blue size". A rocket climbs to
# (x, y) in the 0.7 s before start.
bursts=(
  "3.0 240 95 1.00 0.80 0.30 1.00"
  "3.6 120 80 0.35 0.75 1.00 0.80"
  "4.2 360 70 1.00 0.35 0.45 0.90"
  "5.0 200 110 0.50 1.00 0.55 0.85"
  "5.6 310 85 1.00 0.90 0.50 1.00"
  "6.3 90 120 1.00 0.45 0.90 0.75"
  "6.9 400 105 0.40 0.90 1.00 0.80"
  "7.6 240 75 1.00 0.75 0.30 1.10"
  "8.3 150 95 0.80 0.50 1.00 0.85"
  "8.9 330 120 0.45 1.00 0.80 0.80"
  "9.6 240 90 1.00 0.55 0.40 1.00"
  "10.1 110 70 1.00 0.90 0.55 0.85"
  "10.5 370 80 0.50 0.80 1.00 0.85"
)
# Per burst: its brightness at (X, Y) and time T. p is how far it has got
# (0..1 over 1.8 s); the ring slows as it grows, sixteen sparks sit on it,
# faint trails run back to the centre, and everything fades with p.
burst_light() {  # start x y size
  local s=$1 x=$2 y=$3 k=$4
  local p="((T-$s)/1.8)"
  local on="between(T,$s,$s+1.8)"
  local d="hypot(X-$x,Y-$y)"
  local r="(100*$k*$p*(2-$p))"
  local sparks="pow(abs(cos(8*atan2(Y-$y,X-$x))),30)"
  local ring="exp(-pow(($d-$r)/2.5,2))"
  local trail="(lt($d,$r)*exp(-($r-$d)/18)*0.35)"
  local flash="exp(-pow($d/6,2))*exp(-(T-$s)*8)"
  local climb="between(T,$s-0.7,$s)"
  local ry="(270-(270-$y)*(1-pow(($s-T)/0.7,2)))"
  local rocket="$climb*exp(-(pow(X-$x,2)+pow(Y-$ry,2))/3)"
  local tail="$climb*exp(-pow(X-$x,2)/2)*gt(Y,$ry)*exp(-(Y-$ry)/12)*0.5"
  # Only a live burst is worked out: outside its time the climb terms overflow
  # (0 * inf), and skipping them keeps the run short.
  echo "if(between(T,$s-0.7,$s+1.8),$on*(($sparks*($ring+$trail))*(1-$p)+$flash)+$rocket+$tail,0)"
}
red=0 green=0 blue=0
for b in "${bursts[@]}"; do
  read -r s x y cr cg cb k <<<"$b"
  light=$(burst_light "$s" "$x" "$y" "$k")
  red="$red+$cr*$light"; green="$green+$cg*$light"; blue="$blue+$cb*$light"
done
clampc() { echo "255*min(1,$1)"; }

# The digits: each one second, popping in slightly large and fading out.
digits=""
for n in 3 2 1; do
  t0=$((3 - n))
  a="if(lt(t-$t0,0.15),(t-$t0)/0.15,if(gt(t-$t0,0.75),max(0,(1-(t-$t0))/0.25),1))"
  digits+="drawtext=fontfile='$font':text='$n':fontcolor=0xF4F1E8:fontsize=560:"
  digits+="x=(w-text_w)/2:y=(h-text_h)/2:enable='between(t,$t0,$t0+1)':alpha='$a',"
done
digits=${digits%,}

# Sound: a short bell on each digit, then a thump and crackle for each burst.
sound="0.5*sin(2*PI*880*t)*exp(-mod(t,1)*9)*lt(t,3)"
for b in "${bursts[@]}"; do
  read -r s _ <<<"$b"
  sound+="+0.45*gte(t,$s)*exp(-(t-$s)*7)*(random(0)*2-1)"
  sound+="+0.12*gte(t,$s+0.15)*lt(t,$s+1.2)*gt(random(1),0.985)*(random(2)*2-1)"
  sound+="+0.06*between(t,$s-0.7,$s)*(random(3)*2-1)*sin(PI*(t-$s+0.7)/0.7)"
done

ffmpeg "${common[@]}" \
  -f lavfi -i "gradients=s=1920x1080:r=$fps:d=$len:c0=0x050818:c1=0x141b3a:x0=960:y0=0:x1=960:y1=1080:nb_colors=2:seed=1" \
  -f lavfi -i "color=c=black:s=480x270:r=$fps:d=$len,format=gbrp,geq=r='$(clampc "$red")':g='$(clampc "$green")':b='$(clampc "$blue")'" \
  -f lavfi -i "aevalsrc=exprs='$sound':s=44100:d=$len" \
  -filter_complex "[1:v]scale=1920:1080:flags=bicubic,gblur=sigma=2,format=gbrp[fx];[0:v]format=gbrp,$digits[bg];[bg][fx]blend=all_mode=screen,format=yuv420p[v];[2:a]alimiter=limit=0.9,aformat=channel_layouts=stereo[a]" \
  -map "[v]" -map "[a]" "${x264[@]}" -crf 30 -g 60 "${aac[@]}" -t $len "$video"
ffmpeg "${common[@]}" -ss 5.9 -i "$video" -map_metadata -1 -frames:v 1 -vf "scale=960:540" -q:v 3 "$thumb"

# ------------------------------------------------------------ the test clip
ffmpeg "${common[@]}" \
  -f lavfi -i "testsrc2=s=320x180:r=30:d=1" \
  -f lavfi -i "sine=frequency=660:sample_rate=44100:d=1" \
  -map 0:v -map 1:a "${x264[@]}" -crf 36 -c:a aac -b:a 32k -ac 1 -flags +bitexact -t 1 "$clip"

ls -l "$video" "$thumb" "$clip"
