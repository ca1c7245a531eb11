#!/usr/bin/env bash
# scripts/play on a machine without a display, in a Wine session without one: it must start a
# virtual display of its own, photograph the game's title, end the game in order, exit with 0 and
# say where the screenshot is. The programs already built are played in a folder of this test.
# Usage: play_script_test.sh source-folder build-folder output-folder
set -u
SOURCE=$1 BUILD=$2 OUT=$3
. "$(dirname "$0")/session.sh"
[ -z "${DISPLAY:-}" ] || fail "a display is set"
rm -rf "$OUT"
mkdir -p "$OUT"

output=$(BUILD_DIR="$BUILD" PLAY_DIR="$OUT/play" "$SOURCE/scripts/play" --built 2>&1)
status=$?
printf '%s\n' "$output"
[ $status = 0 ] || fail "scripts/play ended with $status"
shot=$(printf '%s\n' "$output" | sed -n 's/^== the game has ended; its screenshot is //p')
[ "$shot" = "$OUT/play/screenshot.png" ] || fail "scripts/play did not say where the screenshot is"
expect_picture "$shot"
grep -aq "First frame" "$OUT/play/Report_Game.txt" || fail "the game's report log has no first frame"
expect_no_faults "$OUT/play/Report_Game.txt"
