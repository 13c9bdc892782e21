#!/usr/bin/env bash
# Runs every libFuzzer program of a build folder (configured with -DVANTPLEX_FUZZ=ON, see
# the README) for a while, starting from its seed corpus in tests/fuzz/corpus/<Name>/.
#   bash scripts/fuzz.sh [build folder] [seconds per target] [targets at a time]
# New inputs go to <build>/fuzz-runs/<Name>/corpus (the committed seeds are not changed);
# a finding is written to <build>/fuzz-runs/<Name>/ and fails the run. Each target's last
# figures (runs, coverage) are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
SECONDS_PER_TARGET="${2:-20}"
AT_A_TIME="${3:-2}"
RUNS="$BUILD_DIR/fuzz-runs"
mkdir -p "$RUNS"

shopt -s nullglob
programs=("$BUILD_DIR"/fuzz/fuzz_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "No fuzz programs in $BUILD_DIR/fuzz (configure with -DVANTPLEX_FUZZ=ON)." >&2
  exit 1
fi

export QT_QPA_PLATFORM=offscreen
# Leaks are reported by the test suite's own run; a fuzzing run looks for crashes,
# sanitizer reports, time-outs and memory beyond the limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local program="$1" name="${1##*/fuzz_}"
  local out="$RUNS/$name"
  mkdir -p "$out/corpus"
  "$program" "$out/corpus" "tests/fuzz/corpus/$name" \
    -max_total_time="$SECONDS_PER_TARGET" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$out/" > "$out/log.txt" 2>&1
}

failed=0
pids=()
names=()
for program in "${programs[@]}"; do
  run_one "$program" &
  pids+=($!)
  names+=("${program##*/fuzz_}")
  if [ ${#pids[@]} -ge "$AT_A_TIME" ]; then
    wait "${pids[0]}" || { echo "FINDING: ${names[0]} (see $RUNS/${names[0]})"; failed=1; }
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { echo "FINDING: ${names[$i]} (see $RUNS/${names[$i]})"; failed=1; }
done

for program in "${programs[@]}"; do
  name="${program##*/fuzz_}"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$RUNS/$name/log.txt" | awk '{print $2}' || true)
  cov=$(grep -oE '#[0-9]+.*(DONE|pulse|NEW|REDUCE).*cov: [0-9]+ ft: [0-9]+' "$RUNS/$name/log.txt" | tail -1 |
    grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "$name: runs ${runs:-?}, ${cov:-cov ?}"
done
exit "$failed"
