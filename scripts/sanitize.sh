#!/usr/bin/env bash
# Builds the library, the program and every test with the address and
# undefined-behaviour sanitizers (the leak checker comes with the address
# sanitizer on Linux) into build/sanitize, then runs the whole suite.
# CC/CXX choose the compiler (gcc by default; clang works as well);
# ZODADOZ_SANITIZE_BUILD another build directory (one per compiler).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
build="${ZODADOZ_SANITIZE_BUILD:-build/sanitize}"
extra=()
if "${CXX:-c++}" --version 2>/dev/null | grep -q clang; then
  # clang's C++-only checks live in a runtime part (needing the C++
  # library) that a C program, the C host of the API test, does not link
  # unless asked to.
  extra+=("-DCMAKE_EXE_LINKER_FLAGS=-fsanitize-link-c++-runtime -Wl,--no-as-needed -lstdc++")
fi
cmake --preset sanitize -B "$build" "${extra[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
