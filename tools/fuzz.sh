#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each, side by side, from the seeds and the corpus kept
# in the build folder; prints each target's executions per second and coverage. Usage: fuzz.sh BUILD SECONDS
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
seconds="$2"
declare -A seeds=([Tables]="$root/fuzz/seeds/tables" [RichText]="$root/fuzz/seeds/richtext"
                  [AdsIni]="$root/fuzz/seeds/ads" [CommandLine]="$root/fuzz/seeds/commandline")
# Labels are short: longer markup only spends the time laying out more of the same. An ads.ini with every key
# is under 500 bytes, and its lines are read one by one: a longer file only repeats lines.
declare -A maxlen=([Tables]=4096 [RichText]=1024 [AdsIni]=1024 [CommandLine]=1024)
pids=()
for target in Tables RichText AdsIni CommandLine; do
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  (cd "$build/crashes/$target" &&
   SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$build/fuzz_$target" -max_total_time="$seconds" \
     -max_len="${maxlen[$target]}" -print_final_stats=1 -close_fd_mask=3 \
     "$build/corpus/$target" "${seeds[$target]}" >"$build/$target.log" 2>&1) &
  pids+=($!)
done
status=0
i=0
for target in Tables RichText AdsIni CommandLine; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz_$target found a fault: see $build/$target.log and $build/crashes/$target"
    grep -m5 -E "ERROR|SUMMARY" "$build/$target.log"
  fi
  i=$((i + 1))
  line=$(grep -E "DONE|cov:" "$build/$target.log" | tail -1)
  rate=$(grep -m1 average_exec_per_sec "$build/$target.log" | awk '{print $2}')
  echo "fuzz_$target: ${rate:-?} executions/s; $(echo "$line" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+')"
done
exit $status
