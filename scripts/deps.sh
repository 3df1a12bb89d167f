#!/usr/bin/env bash
# Makes sure the build tools and test libraries are present; installs what is
# missing with apt-get when running as root.
set -euo pipefail

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
# zlib deflates the gzip outputs.
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
# CLI11 reads the program's command line.
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
# Headless Chromium opens the quality-check page in the browser test and
# takes the README's screenshot of it.
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
if [ "${ZODADOZ_NEED_CLANG:-0}" = 1 ]; then
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
  command -v clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
  command -v cppcheck >/dev/null 2>&1 || missing+=(cppcheck)
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    missing+=(libclang-rt-dev)
fi

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "zodadoz: missing build dependencies: ${missing[*]} (install them, or run as root)" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
