#!/usr/bin/env bash
# Makes docs/qc.png, the README's picture of the quality page: the bundled
# sample survey checked by the built program and photographed by headless
# Chromium (installed by scripts/deps.sh).
#   scripts/qc_screenshot.sh [BUILD_DIR]     (default: build/test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
zodadoz=$build/tools/zodadoz/zodadoz
sample=$build/sample/sample.dat
[ -x "$zodadoz" ] || { echo "qc_screenshot: build the program first ($zodadoz)" >&2; exit 1; }
[ -f "$sample" ] || cmake --build "$build" --target zodadoz_sample >/dev/null
browser=$(command -v chromium || command -v chromium-browser) ||
  { echo "qc_screenshot: chromium is not installed (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zodadoz" qc -q --html "$work/sample.qc.html" "$sample"
# Nothing resolves: the page needs nothing from anywhere.
timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --host-resolver-rules="MAP * ~NOTFOUND" --user-data-dir="$work/profile" \
  --force-device-scale-factor=0.7 --window-size=1100,1000 \
  --screenshot="$root/docs/qc.png" "file://$work/sample.qc.html" >/dev/null 2>&1
size=$(stat -c %s "$root/docs/qc.png")
echo "docs/qc.png: $size bytes"
[ "$size" -lt 204800 ] || { echo "qc_screenshot: docs/qc.png is over 200 KB" >&2; exit 1; }
