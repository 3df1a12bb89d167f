#!/usr/bin/env bash
# The quality page of a simulated survey in a real browser: headless
# Chromium opens it from a file with every host name unresolvable, and the
# test checks that it loads without console messages, holds every figure,
# asks for nothing over the network and draws a picture that is not blank.
#   page_in_browser_test.sh ZODADOZ WORK_DIR
# Exit 77 (skipped) only when Chromium is not installed.
set -euo pipefail
zodadoz=$1
work=$2

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "SKIPPED: chromium is not installed (scripts/deps.sh installs it)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/profile"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$zodadoz" simulate --hours 3 --interval 1 --seed 2 -o "$work/survey.dat" >/dev/null
"$zodadoz" qc -q --html "$work/survey.qc.html" "$work/survey.dat"
page="$work/survey.qc.html"
[ -s "$page" ] || fail "no page written"

# Nothing in the page may name another place to load from.
if grep -Eiq '(src|href|xlink:href)[[:space:]]*=[[:space:]]*"[a-z]+:' "$page"; then
  fail "the page refers to another resource: $(grep -Eio '(src|href)="[a-z]+:[^"]*"' "$page" | head -1)"
fi
if grep -Eiq '<script|<link|<iframe|<img|@import|url\((["'"'"']?)(https?|ftp|file):' "$page"; then
  fail "the page loads scripts, styles or images from elsewhere"
fi

# Every host name fails to resolve, so nothing can leave the machine; the
# network log still records any request the page makes.
flags=(--headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --disable-default-apps --host-resolver-rules="MAP * ~NOTFOUND"
  --user-data-dir="$work/profile")

timeout 120 "$browser" "${flags[@]}" --enable-logging=stderr --v=0 \
  --log-net-log="$work/net.json" --dump-dom "file://$page" >"$work/dom.html" 2>"$work/browser.log" ||
  fail "chromium could not open the page (see $work/browser.log)"

if grep -q ':CONSOLE' "$work/browser.log"; then
  fail "console messages: $(grep ':CONSOLE' "$work/browser.log" | head -3)"
fi
for id in summary satellites figure-sky sky-plot figure-timeline tracking-timeline figure-cn0 \
  cn0-elevation figure-multipath multipath-elevation figure-satellites-pdop satellites-pdop; do
  grep -q "id=\"$id\"" "$work/dom.html" || fail "the page has no element '$id'"
done
grep -q "parsererror" "$work/dom.html" && fail "the browser could not parse the page"
# Requests made for the page come from its file origin ("null" initiator).
[ -s "$work/net.json" ] || fail "no network log"
if grep -q '"initiator":"null"' "$work/net.json"; then
  fail "the page fetched: $(grep -o '"url":"[^"]*"' "$work/net.json" | grep -v '"url":"file:' | head -3)"
fi

# A screenshot of the page against one of an empty page: the page's has
# far more in it.
timeout 120 "$browser" "${flags[@]}" --window-size=1100,1600 \
  --screenshot="$work/page.png" "file://$page" >/dev/null 2>&1 || fail "no screenshot"
printf '<!DOCTYPE html><title>blank</title>' >"$work/blank.html"
timeout 120 "$browser" "${flags[@]}" --window-size=1100,1600 \
  --screenshot="$work/blank.png" "file://$work/blank.html" >/dev/null 2>&1 || fail "no screenshot"
page_size=$(stat -c %s "$work/page.png")
blank_size=$(stat -c %s "$work/blank.png")
[ "$page_size" -gt $((blank_size * 10)) ] ||
  fail "the screenshot looks blank ($page_size bytes against $blank_size for an empty page)"

echo "1 passed, 0 failed: the page loads offline with every figure ($page_size-byte screenshot)"
