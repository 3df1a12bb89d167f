#!/usr/bin/env bash
# Static analysis of the library and the program (src/ and tools/): clang-tidy
# with the bug-prone, analyzer and performance checks, then cppcheck. Both
# read the compile commands of a clang configuration in build/static, which
# holds the library and the program only.
# Exits non-zero when either reports a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
command -v clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
command -v run-clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
command -v cppcheck >/dev/null 2>&1 || missing+=(cppcheck)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "static_analysis: missing tools: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
scripts/deps.sh

build=build/static
cmake --preset static >/dev/null

# Checks that flag this code base's deliberate idioms rather than faults:
# swappable parameters (the C ABI fixes the argument lists), narrowing
# conversions (fixed-width record fields are filled on purpose), widening of
# products of small constants (sizes, milliseconds per hour), and the
# analyzer's insecure-API advice about the C runtime the library is built on.
checks='-*,bugprone-*,clang-analyzer-*,performance-*'
checks+=',-bugprone-easily-swappable-parameters'
checks+=',-bugprone-narrowing-conversions'
checks+=',-bugprone-implicit-widening-of-multiplication-result'
checks+=',-clang-analyzer-security.insecureAPI.DeprecatedOrUnsafeBufferHandling'

status=0
tidy_log="$build/clang-tidy.log"
echo "clang-tidy: $checks"
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -checks="$checks" \
  -header-filter="^$PWD/(src|tools)/" "^$PWD/(src|tools)/" >"$tidy_log" 2>&1 || status=1
# Each finding once (a header's shows up for every file that includes it).
if sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -E "^$PWD/.*: (warning|error):" | sort -u |
  grep .; then
  status=1
fi

# memsetClassFloat: records are cleared with memset on purpose; all-zero
# bytes are 0.0 on every IEEE 754 platform we build for.
echo "cppcheck"
cppcheck_log="$build/cppcheck.log"
cppcheck --project="$build/compile_commands.json" --quiet --error-exitcode=1 \
  --enable=warning,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=memsetClassFloat \
  -j "$(nproc)" --template='{file}:{line}: {severity}: {message} [{id}]' \
  >"$cppcheck_log" 2>&1 || status=1
cat "$cppcheck_log"

if [ $status -ne 0 ]; then
  echo "static analysis: findings above (full logs in $build)" >&2
fi
exit $status
