#!/usr/bin/env bash
# scripts/play on a machine without a display, in a Wine session without one: it must start a
# virtual display of its own, photograph the game's title, end the game in order, exit with 0 and
# say where the screenshot is. The programs already built are played in a folder of this test.
# Run again after the author deleted one file of the play folder and changed another, and after
# the build made the sample again: only the programs are replaced, the author's files stay.
# Usage: play_script_test.sh source-folder build-folder output-folder
set -u
SOURCE=$1 BUILD=$2 OUT=$3
. "$(dirname "$0")/session.sh"
[ -z "${DISPLAY:-}" ] || fail "a display is set"
rm -rf "$OUT"
mkdir -p "$OUT"

# A build folder of this test holding the built programs and a sample of its own, which the test
# makes again.
build="$OUT/build"
mkdir -p "$build/game/app" "$build/editor/app"
ln -s "$BUILD/game/app/game.exe" "$BUILD/game/app/Vox.dll" "$build/game/app/"
ln -s "$BUILD/editor/app/editor.exe" "$build/editor/app/"
make_sample() {
  rm -rf "$build/sample"
  cp -R "$BUILD/sample" "$build/sample" || fail "the sample could not be copied"
  # Newer than anything in the play folder, as a build after an update makes it.
  find "$build/sample" -exec touch -d '1 minute' {} + || fail "the sample could not be touched"
}

# scripts/play to its end: the title photographed, the game ended in order.
play() {
  output=$(BUILD_DIR="$build" PLAY_DIR="$OUT/play" "$SOURCE/scripts/play" --built 2>&1)
  status=$?
  printf '%s\n' "$output"
  [ $status = 0 ] || fail "scripts/play ended with $status"
  shot=$(printf '%s\n' "$output" | sed -n 's/^== the game has ended; its screenshot is //p')
  [ "$shot" = "$OUT/play/screenshot.png" ] || fail "scripts/play did not say where the screenshot is"
  expect_picture "$shot"
  grep -aq "First frame" "$OUT/play/Report_Game.txt" || fail "the game's report log has no first frame"
  expect_no_faults "$OUT/play/Report_Game.txt"
}

make_sample
play
[ -f "$OUT/play/data/stg4/c04-1.stg4_616" ] || fail "the sample was not laid out"

# The author deletes the fourth course and makes the fourth stage a copy of the first; an editor
# of an older build stands beside them.
deleted="$OUT/play/data/stg4/c04-1.stg4_616" edited="$OUT/play/data/stg4/Stage4.stg4_616"
rm "$deleted"
cp "$OUT/play/data/stg4/Stage1.stg4_616" "$edited"
printf 'an older editor' >"$OUT/play/editor.exe"
make_sample
play
[ -e "$deleted" ] && fail "the deleted course came back"
cmp -s "$OUT/play/data/stg4/Stage1.stg4_616" "$edited" || fail "the changed stage was overwritten"
cmp -s "$BUILD/editor/app/editor.exe" "$OUT/play/editor.exe" || fail "the editor was not replaced"
printf 'the deleted and the changed file stayed, the programs were replaced\n'
