#!/usr/bin/env bash
# The game played on the sample project on the virtual display, driven from the host: the title
# is shown and photographed, then a stage started from the command line runs while a key is held
# down through synthetic X key events, and is photographed too. Each run must end cleanly when
# the window is closed, with a report log free of faults. The two screenshots stay in the
# output folder for people to look at.
# Usage: play_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
. "$(dirname "$0")/session.sh"
make_project "$FIXTURE" "$SAMPLE" "$GAME"
cd "$PROJECT" || fail "no project folder"

# The title.
start_game title
grep -a "First frame" "$REPORT"
photograph "$window" "$OUT/title.png"
close_game "$window" $pid title

# The sample's first stage from the command line, with the right arrow held once the player has
# control, until the picture has changed three times (the third frame drawn began after the key
# went down, however slowly a loaded machine draws them: the game took it), and photographed
# while it is held.
start_game stage 'data\stg4\Stage1.stg4'
wait_report_focused "Stage : play" 120 || fail "stage: the play never started"
changes=0 last=$(picture)
changed_three_times() {
  local now
  now=$(picture)
  [ -n "$now" ] && [ "$now" != "$last" ] && { changes=$((changes + 1)); last=$now; }
  expect_game_running
  [ $changes -ge 3 ]
}
x xdotool keydown --window "$window" Right
wait_until 120 changed_three_times || fail "stage: the picture changed $changes times in two minutes of the key held"
photograph "$window" "$OUT/stage.png"
x xdotool keyup --window "$window" Right
close_game "$window" $pid stage
echo "screenshots in $OUT"
