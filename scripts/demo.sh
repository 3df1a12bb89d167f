#!/usr/bin/env bash
# Builds the zodadoz library and program (Release), simulates the bundled
# sample survey (two hours of 1-s dual-frequency data, the same bytes every
# time) and converts it into ./out: RINEX observation (.26o) and navigation
# (.26n) files and the SV information report (.log).
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/demo"
sample_dir="$build/sample"

command -v cmake >/dev/null 2>&1 && command -v g++ >/dev/null 2>&1 || "$root/scripts/deps.sh"

echo "Building zodadoz (Release) in $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZODADOZ_BUILD_TESTS=OFF \
  -DZODADOZ_BUILD_BENCHMARKS=OFF -DZODADOZ_BUILD_PROGRAM=ON >/dev/null
cmake --build "$build" --target zodadoz_cli -j"$(nproc)" >/dev/null
zodadoz="$build/tools/zodadoz/zodadoz"

mkdir -p "$sample_dir"
if [ ! -f "$sample_dir/sample.dat" ]; then
  "$zodadoz" simulate --hours 2 --interval 1 --seed 1 -o "$sample_dir/sample.dat"
fi

cd "$here"
"$zodadoz" convert -o out --antenna-list "$sample_dir/antenna.lst" \
  --receiver-list "$sample_dir/receiver.lst" "$sample_dir/sample.dat"
echo
echo "Created in $here/out:"
ls -l out
