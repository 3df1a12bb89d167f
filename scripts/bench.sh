#!/usr/bin/env bash
# Builds the library, the program and the benchmark in Release, makes the
# simulated raw files (1 hour, 24 hours and 7 days at 1 Hz; cached in
# build/bench-data, delete it to make them again), runs the benchmark and
# prints its table. Arguments go to the benchmark (--rounds N, --phase-rounds N);
# ZODADOZ_BENCH_INPUTS="1h 24h" limits the inputs, ZODADOZ_BENCH_BUILD names
# the build directory (default build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${ZODADOZ_BENCH_BUILD:-build/bench}
data=build/bench-data
inputs=${ZODADOZ_BENCH_INPUTS:-1h 24h 7d}

cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target zodadoz_cli zodadoz_bench >/dev/null
if [ ! -x "$build/bench/zodadoz_bench" ]; then
  echo "zodadoz: the benchmark needs Google Benchmark's CMake package (libbenchmark-dev)" >&2
  exit 1
fi

args=()
for input in $inputs; do
  case $input in
    1h) hours=1 ;;
    24h) hours=24 ;;
    7d) hours=168 ;;
    *) echo "zodadoz: unknown benchmark input $input (1h, 24h or 7d)" >&2; exit 2 ;;
  esac
  raw=$data/$input/survey.dat
  # The simulator's options are part of the cache key: a file made with other
  # options is made again.
  stamp="simulate --hours $hours --seed 1"
  if [ ! -f "$raw" ] || [ "$(cat "$data/$input/stamp" 2>/dev/null)" != "$stamp" ]; then
    mkdir -p "$data/$input"
    echo "Simulating $input of 1 Hz data into $raw ..." >&2
    "$build/tools/zodadoz/zodadoz" simulate --hours "$hours" --seed 1 -o "$raw" >/dev/null
    echo "$stamp" > "$data/$input/stamp"
  fi
  args+=("$input=$raw")
done

"$build/bench/zodadoz_bench" --out "$data/out" "$@" "${args[@]}"
