#!/usr/bin/env bash
# Builds the library, the program and every test, then runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
# The "test" preset of CMakePresets.json: build/test, warnings as errors.
cmake --preset test >/dev/null
cmake --build --preset test -j"$jobs"
ctest --preset test -j"$jobs"
