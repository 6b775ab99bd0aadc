#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, ASan, UBSan; build/fuzz) and fuzzes
# each target for FUZZ_SECONDS (default 60). FUZZ_TARGETS picks targets
# (default: every folder of fuzz/corpus). Inputs that grow coverage go to
# build/fuzz/corpus/<target>/ (the tree's seed corpus is read, not filled);
# an input that makes a target fault is saved in fuzz/crashes/<target>/,
# where `make test` replays it from then on. Prints, per target, the inputs
# tried and what was found; exits non-zero when anything was.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
targets=${FUZZ_TARGETS:-$(ls fuzz/corpus)}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_all

export QT_QPA_PLATFORM=offscreen TAVLEN_ASSET_DIR=$PWD/assets
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The settings target writes its files at every input: keep them in memory.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
status=0
summary=()
for target in $targets; do
  work=build/fuzz/corpus/$target
  log=build/fuzz/$target.log
  mkdir -p "$work" "fuzz/crashes/$target"
  before=$(ls "fuzz/crashes/$target" | wc -l)
  echo "== $target: fuzzing for ${seconds}s (log $log)"
  if build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="fuzz/crashes/$target/" -print_final_stats=1 "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    result="no fault"
  else
    result="FAULT (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(( $(ls "fuzz/crashes/$target" | wc -l) - before ))
  summary+=("$target: ${runs:-?} inputs tried, $(ls "$work" | wc -l) in the working corpus, $found new saved input(s), $result")
done
echo
printf '%s\n' "${summary[@]}"
exit $status
