#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
#
# Builds the fuzz targets of fuzz/ with Clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, replays every saved input of fuzz/regressions/<target>/
# through its target, then fuzzes each target for the given seconds, starting from a copy of
# fuzz/corpus/<target>/ in a temporary work folder (the checked-in corpus does not grow). Exits
# non-zero on any crash, failed property, sanitizer report, timeout or memory blow-up, naming the
# input that caused it. FUZZ_JOBS sets the build's parallel jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS_PER_TARGET]" >&2
  exit 2
fi
for tool in clang++ cmake ninja; do
  if ! command -v "$tool" > /dev/null; then
    echo "fuzz.sh: $tool is missing. The fuzz build needs the Debian packages clang and" \
      "libclang-rt-14-dev besides cmake and ninja-build." >&2
    exit 1
  fi
done

targets=(fuzz_host_config fuzz_patient_summary fuzz_clinic_settings fuzz_detail_record fuzz_load)
options=(-timeout=10 -rss_limit_mb=2048)
# MEISAISHO_FUZZ_MAX_LEN bounds the inputs' size (libFuzzer's -max_len), for longer campaigns.
if [ -n "${MEISAISHO_FUZZ_MAX_LEN:-}" ]; then options+=(-max_len="$MEISAISHO_FUZZ_MAX_LEN"); fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1

if ! fuzz/make_seeds.sh --check; then
  echo "fuzz.sh: warning: the seeds are older than the visit fixtures; fuzzing the old ones" >&2
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-fuzz --parallel "${FUZZ_JOBS:-2}"

work=$(mktemp -d "${TMPDIR:-/tmp}/meisaisho-fuzz-run.XXXXXX")
# The folders the targets write their files into, in memory where there is /dev/shm; removed at
# the end even when a crash left them behind.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/meisaisho-fuzz-files.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
failures=()

# Whether the log shows a sanitizer report, even where the exit status would not.
reported() {
  grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|property does not hold' "$1"
}

# Prints the end of the log and names the input.
explain() {
  local target=$1 input=$2 log=$3
  echo
  echo "==================== $target FAILED ===================="
  grep -E 'property does not hold|runtime error:|ERROR: |SUMMARY: ' "$log" | head -n 5 || true
  echo "-- last lines of $log:"
  tail -n 40 "$log"
  echo "-- input: $input"
  echo "-- reproduce: build-fuzz/$target '$input'"
  echo "========================================================"
}

# 1. The saved inputs of earlier findings, one at a time, so each failing one is named.
for target in "${targets[@]}"; do
  [ -d "fuzz/regressions/$target" ] || continue
  while IFS= read -r -d '' input; do
    log="$work/regression-$target-$(basename "$input").log"
    if ! "build-fuzz/$target" "${options[@]}" "$input" > "$log" 2>&1 || reported "$log"; then
      explain "$target" "$input" "$log"
      failures+=("$target: regression input $input")
    fi
  done < <(find "fuzz/regressions/$target" -type f ! -name '.*' -print0 | sort -z)
done

# 2. Each target for the given time, on a copy of its seeds.
for target in "${targets[@]}"; do
  dir="$work/$target"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  if [ -d "fuzz/corpus/$target" ]; then cp -r "fuzz/corpus/$target/." "$dir/corpus/"; fi
  log="$dir/fuzz.log"
  echo "fuzzing $target for ${seconds}s"
  status=0
  "build-fuzz/$target" "$dir/corpus" "${options[@]}" \
    -max_total_time="$seconds" -dict=fuzz/meisaisho.dict -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" > "$log" 2>&1 || status=$?
  artifacts=$(find "$dir/artifacts" -type f | sort)
  if [ "$status" -ne 0 ] || [ -n "$artifacts" ] || reported "$log"; then
    explain "$target" "${artifacts:-(none saved, see the log)}" "$log"
    echo "To keep the input as a regression: cp <input> fuzz/regressions/$target/"
    failures+=("$target: ${artifacts:-exit status $status}")
  else
    stats=$(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)
    echo "  ${stats:-$(tail -n 1 "$log")}"
  fi
done

if [ ${#failures[@]} -gt 0 ]; then
  echo
  echo "fuzz.sh: ${#failures[@]} failure(s); logs and inputs are kept in $work" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
rm -rf "$work"
echo "fuzz.sh: no failures"
