#!/usr/bin/env bash
# Runs one libFuzzer target for FUZZ_SECONDS (default 15, the smoke run of `make test`).
#   run-fuzzer.sh BINARY WORKDIR SEEDS REGRESSIONS [DICT]
# Findings: a crash, a leak, an input taking over FUZZ_TIMEOUT seconds (default 2; 10 for runs of
# a minute or less, so that a loaded machine does not raise false alarms), over 512 MB in one
# allocation or over 768 MB in all (512 MB for the program and room for the sanitizers' own
# bookkeeping). The input is kept in WORKDIR/findings; the run fails.
set -euo pipefail

binary=$1 work=$2 seeds=$3 regressions=$4 dict=${5:-}
seconds=${FUZZ_SECONDS:-15}
if [ -z "${FUZZ_TIMEOUT:-}" ]; then
  if [ "$seconds" -le 60 ]; then FUZZ_TIMEOUT=10; else FUZZ_TIMEOUT=2; fi
fi

mkdir -p "$work/corpus" "$work/findings"
dirs=("$work/corpus" "$seeds")
[ -d "$regressions" ] && dirs+=("$regressions")
options=(-max_total_time="$seconds" -max_len=65536 -timeout="$FUZZ_TIMEOUT" -malloc_limit_mb=512
         -rss_limit_mb=768 -print_final_stats=1 -artifact_prefix="$work/findings/")
[ -n "$dict" ] && options+=(-dict="$dict")

# The quarantine is kept small so that resident memory measures the program, not the checker.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec nice -n "${FUZZ_NICE:-0}" "$binary" "${options[@]}" "${dirs[@]}"
