#!/usr/bin/env bash
# Builds the library and its tests with the thread sanitizer into build/tsan
# and runs the suite, the concurrent conversions among it: a data race fails
# the run. CC/CXX choose the compiler (gcc by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
build="${ZODADOZ_TSAN_BUILD:-build/tsan}"
cmake --preset tsan -B "$build" >/dev/null
cmake --build "$build" -j"$jobs"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# The sanitizer's shadow memory needs the usual address layout, which some
# kernels' stronger randomisation of mappings breaks; the tests do not need it.
no_randomisation=()
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  no_randomisation=(setarch "$(uname -m)" -R)
fi
"${no_randomisation[@]}" ctest --test-dir "$build" --output-on-failure -j"$jobs"
