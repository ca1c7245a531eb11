#!/usr/bin/env bash
# The game played on the sample project on the virtual display, driven from the host: the title
# is shown and photographed, then a stage started from the command line runs while a key is held
# down through synthetic X key events, and is photographed too. Each run must end cleanly when
# the window is closed, with a report log free of faults. The two screenshots stay in the
# output folder for people to look at.
# Usage: play_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
. "$(dirname "$0")/game_session.sh"

cd "$PROJECT" || fail "no project folder"

# The title: its first frame comes (how soon is a benchmark figure, not a test: on a machine busy
# with parallel builds it takes many seconds).
rm -f "$REPORT"
wine game.exe >/dev/null 2>&1 </dev/null &
pid=$!
wait_report "First frame" 120 || fail "title: no first frame"
grep -a "First frame" "$REPORT"
window=$(game_window) || fail "title: no window"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 1
photograph "$window" "$OUT/title.png"
close_game "$window" $pid title

# The sample's first stage from the command line, with the right arrow held for two seconds (120 frames).
rm -f "$REPORT"
wine game.exe 'data\stg4\Stage1.stg4' >/dev/null 2>&1 </dev/null &
pid=$!
wait_report "First frame" 30 || fail "stage: no first frame"
window=$(game_window) || fail "stage: no window"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 4                                 # the fade-in and the stage's banners
xdotool keydown --window "$window" Right
sleep 2
photograph "$window" "$OUT/stage.png"
xdotool keyup --window "$window" Right
close_game "$window" $pid stage
echo "screenshots in $OUT"
