#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them, one after another,
# nice'd. New inputs collect in build/fuzz/corpus/<target>; a finding is
# written to build/fuzz/artifacts/ and makes the script fail.
#
#   scripts/fuzz.sh --smoke                 every target for 30 s (CI)
#   scripts/fuzz.sh --coverage [TARGET...]  line coverage of the corpora so far
#   scripts/fuzz.sh [--time SECONDS] [TARGET...]
#                   targets: decode list_file pipeline formatter frame_reader
# Environment: ZODADOZ_FUZZ_BUILD (build directory, default build/fuzz),
# ZODADOZ_FUZZ_JOBS (parallel workers per target, default 1), TMPDIR (where
# the targets write their scratch files, default /dev/shm when it exists).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
coverage=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) seconds=30; shift ;;
    --coverage) coverage=1; shift ;;
    --time) seconds="$2"; shift 2 ;;
    decode|list_file|pipeline|formatter|frame_reader) targets+=("$1"); shift ;;
    *) echo "usage: $0 [--smoke | --coverage | --time SECONDS] [decode|list_file|pipeline|formatter|frame_reader...]" >&2
       exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(decode list_file pipeline formatter frame_reader)

ZODADOZ_NEED_CLANG=1 scripts/deps.sh
build="${ZODADOZ_FUZZ_BUILD:-build/fuzz}"
# The targets write and read files on every run; on a disk-backed /tmp the
# block layer's waits left the fuzzers at 60 % of a core and 40 % of the speed.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

if [ $coverage = 1 ]; then
  # Runs each corpus once through targets built for source coverage and
  # prints the line coverage of the library's files.
  cov="$build-coverage"
  cmake --preset fuzz-coverage -B "$cov" >/dev/null
  cmake --build "$cov" -j"$(nproc)" --target "${targets[@]/#/zodadoz_fuzz_}"
  for target in "${targets[@]}"; do
    rm -f "$cov"/"$target"-*.profraw
    LLVM_PROFILE_FILE="$cov/$target-%p.profraw" "$cov/fuzz/zodadoz_fuzz_$target" -runs=0 \
      "$build/corpus/$target" >/dev/null 2>&1 || true
    llvm-profdata merge -sparse "$cov"/"$target"-*.profraw -o "$cov/$target.profdata"
    echo "coverage of the $target corpus:"
    llvm-cov report "$cov/fuzz/zodadoz_fuzz_$target" -instr-profile="$cov/$target.profdata" \
      -ignore-filename-regex='/(fuzz|tests|usr)/' | sed "s|^$PWD/||"
  done
  exit 0
fi
jobs="${ZODADOZ_FUZZ_JOBS:-1}"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target zodadoz_fuzz_seeds \
  "${targets[@]/#/zodadoz_fuzz_}"

mkdir -p "$build/seeds/raw" "$build/seeds/list" "$build/seeds/number" "$build/artifacts"
"$build/fuzz/zodadoz_fuzz_seeds" "$build/seeds/raw" "$build/seeds/list" data "$build/seeds/number"

parallel=()
if [ "$jobs" -gt 1 ]; then
  # libFuzzer then runs workers in child processes, each with its own log.
  parallel=(-jobs="$jobs" -workers="$jobs")
fi

status=0
for target in "${targets[@]}"; do
  case "$target" in
    list_file) seeds="$build/seeds/list"; dict=fuzz/list_file.dict; max_len=12000 ;;
    formatter) seeds="$build/seeds/number"; dict=""; max_len=18 ;;
    *) seeds="$build/seeds/raw"; dict=fuzz/raw_data.dict; max_len=20000 ;;
  esac
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/fuzz-$target.log"
  echo "fuzz $target: ${seconds} s, log $log"
  if ! nice -n 10 "$build/fuzz/zodadoz_fuzz_$target" "$corpus" "$seeds" \
      ${dict:+-dict="$dict"} -max_len="$max_len" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 "${parallel[@]}" \
      -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1; then
    echo "fuzz $target: FINDING (see $log and $build/artifacts/)" >&2
    grep -m1 -A30 -E 'ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer|LeakSanitizer)|runtime error' \
      "$log" >&2 || tail -30 "$log" >&2
    status=1
    continue
  fi
  # The last status line holds the totals: runs, coverage, features, corpus.
  grep -E '^#[0-9]+' "$log" | tail -1
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
done
exit $status
