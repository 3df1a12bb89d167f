#!/usr/bin/env bash
# Compares what the library writes and reports, byte for byte, between a
# commit (default HEAD) and the working tree:
#   scripts/compare_outputs.sh [BASE_COMMIT]
# Both builds run the same host (scripts/compare/outputs_host.c) over the same
# surveys: simulated ones of several lengths, intervals and weeks (weeks
# counted modulo 1024 among them), and damaged copies of each (changed bodies
# and headers sealed again, a flipped byte, a cut file, dropped and repeated
# frames with noise between them, missing ephemerides). Each survey is run
# with three host set-ups (log on and off, each naming mode, Doppler, clock
# offset, header overrides). Records, stores, output files, log, standard
# output and error, and return codes must all agree. Exit 0 when they do.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base_ref=${1:-HEAD}
work="$root/build/compare"
jobs=$(nproc)
mkdir -p "$work"

build_library() {  # source dir, build dir, targets...
  local src=$1 dir=$2
  shift 2
  cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DZODADOZ_BUILD_TESTS=OFF \
    -DZODADOZ_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$dir" -j"$jobs" --target "$@" >/dev/null
}

base_commit=$(git -C "$root" rev-parse "$base_ref")
base_src="$work/base-src"
if [ "$(git -C "$base_src" rev-parse HEAD 2>/dev/null || true)" != "$base_commit" ]; then
  git -C "$root" worktree remove --force "$base_src" 2>/dev/null || rm -rf "$base_src"
  git -C "$root" worktree prune
  git -C "$root" worktree add --detach "$base_src" "$base_commit" >/dev/null
fi
echo "Building $base_ref ($base_commit) and the working tree ..."
build_library "$base_src" "$work/base" zodadoz zodadoz_cli
build_library "$root" "$work/current" zodadoz

host_for() {  # build dir -> host binary linked against that build's library
  local lib
  lib=$(dirname "$(find "$1" -name 'libzodadoz.so' -print -quit)")
  cc -std=c11 -O1 -I"$root/include" "$root/scripts/compare/outputs_host.c" -o "$1/outputs_host" \
    -L"$lib" -lzodadoz -Wl,-rpath,"$lib"
  echo "$1/outputs_host"
}
base_host=$(host_for "$work/base")
current_host=$(host_for "$work/current")

# The surveys, made once by the base build's simulator.
corpus="$work/corpus"
if [ ! -f "$corpus/done" ]; then
  rm -rf "$corpus"
  mkdir -p "$corpus"
  simulator=$(find "$work/base" -type f -name zodadoz -perm -u+x -print -quit)
  n=0
  while read -r hours interval seed start; do
    n=$((n + 1))
    "$simulator" simulate --hours "$hours" --interval "$interval" --seed "$seed" \
      ${start:+--start "$start"} -o "$corpus/s$n.dat" >/dev/null
    "$base_host" mutate "$corpus/s$n.dat" "$corpus/s$n" "$n"
  done <<'SURVEYS'
0.5 1 1
3 30 2
1 1 3 1023:603000
1 5 4 1049:0
2 1 5 2200:86000
0.2 1 6 1000:302400
SURVEYS
  : >"$corpus/empty.dat"
  head -c 100 "$corpus/s1.dat" >"$corpus/short.dat"
  touch "$corpus/done"
fi
find "$corpus" -name '*.dat' | sort >"$work/inputs.txt"

run_host() {  # host, result dir
  rm -rf "$2"
  mkdir -p "$2"
  (cd "$2" && "$1" run "$work/inputs.txt" "$corpus")
}
echo "Running $(wc -l <"$work/inputs.txt") surveys x 3 set-ups through both builds ..."
run_host "$base_host" "$work/base-out"
run_host "$current_host" "$work/current-out"

if diff -r "$work/base-out" "$work/current-out" >"$work/differences.txt"; then
  echo "identical: $(find "$work/base-out" -type f | wc -l) files compared"
else
  echo "DIFFERENT: see $work/differences.txt"
  head -n 40 "$work/differences.txt"
  exit 1
fi
