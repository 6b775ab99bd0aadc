#!/usr/bin/env bash
# Runs a command with a private PulseAudio server whose only output is a null
# sink, so real playback works on a machine without a sound card (and without a
# desktop session). The server lives in a temporary folder and is stopped,
# by its process id, when the command ends.
set -euo pipefail
dir=$(mktemp -d)
export HOME=$dir XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config
export PULSE_RUNTIME_PATH=$dir/run/pulse PULSE_STATE_PATH=$dir/state
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# ASan settings of the test must not reach the server.
env -u ASAN_OPTIONS -u UBSAN_OPTIONS -u LD_PRELOAD \
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=tavlen_null sink_properties=device.description=TavlenNull" \
  --load="module-native-protocol-unix" --log-target=file:"$dir/pulse.log" &
pulse=$!
cleanup() {
  kill "$pulse" 2>/dev/null || true
  wait "$pulse" 2>/dev/null || true
  # A wine command leaves its server (and the desktop process of a test that
  # made windows) writing into the prefix for a moment: end them first.
  if [[ -d $dir/.wine ]] && command -v wineserver >/dev/null; then
    WINEPREFIX=$dir/.wine wineserver -k 2>/dev/null || true
    WINEPREFIX=$dir/.wine wineserver -w 2>/dev/null || true
  fi
  rm -rf "$dir" 2>/dev/null || { sleep 1; rm -rf "$dir"; }
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -S $PULSE_RUNTIME_PATH/native ]] && break
  kill -0 "$pulse" 2>/dev/null || { echo "pulseaudio did not start:"; cat "$dir/pulse.log"; exit 1; }
  sleep 0.1
done
[[ -S $PULSE_RUNTIME_PATH/native ]] || { echo "pulseaudio socket missing:"; cat "$dir/pulse.log"; exit 1; }
status=0
"$@" || status=$?
exit $status
