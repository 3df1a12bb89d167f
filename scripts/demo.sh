#!/usr/bin/env bash
# Builds the zodadoz library and program (Release), generates the bundled
# sample survey (two hours of simulated 1-s dual-frequency data, the same
# bytes every time) and converts it into ./out: the RINEX observation (.26o)
# and navigation (.26n) files and the SV information report (.log).
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

command -v cmake >/dev/null 2>&1 && command -v g++ >/dev/null 2>&1 && [ -f /usr/include/CLI/CLI.hpp ] ||
  "$root/scripts/deps.sh"

echo "Building zodadoz (Release) in $build ..."
(cd "$root" && cmake --preset release >/dev/null)
cmake --build "$build" --target zodadoz_sample -j"$(nproc)" >/dev/null
zodadoz="$build/tools/zodadoz/zodadoz"
sample="$build/sample"
echo "Sample survey: $sample/sample.dat"

cd "$here"
# The demo's own output: a second run replaces it.
"$zodadoz" convert --force -o out --antenna-list "$sample/antenna.lst" \
  --receiver-list "$sample/receiver.lst" "$sample/sample.dat"
echo
echo "Created in $here/out:"
ls -l out
