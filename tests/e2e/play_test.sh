#!/usr/bin/env bash
# The game played on the sample project on the virtual display, driven from the host: the title
# is shown and photographed, then a stage started from the command line runs while a key is held
# down through synthetic X key events, and is photographed too. Each run must end cleanly when
# the window is closed, with a report log free of faults. The two screenshots stay in the
# output folder for people to look at.
# Usage: play_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
pid=
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no display"

PROJECT="$OUT/project"
rm -rf "$OUT"
mkdir -p "$OUT"
wine "$FIXTURE" "$SAMPLE" "$PROJECT" 1 >/dev/null 2>&1 </dev/null || fail "the project could not be made"
cp "$GAME" "$(dirname "$GAME")/Vox.dll" "$PROJECT/" || fail "the programs could not be laid out"
REPORT="$PROJECT/Report_Game.txt"

# Waits until the report log holds a text (a grep pattern); false after the seconds given.
wait_report() {
  local pattern=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    grep -q "$pattern" "$REPORT" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# The X window of the game: Wine names the class after the program file; the main window is the
# one of 640 x 480.
game_window() {
  for _ in $(seq 100); do
    for id in $(xdotool search --classname "game.exe" 2>/dev/null); do
      xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: 640x480" && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# A screenshot of the window; fails when the picture stays blank (a few colours only) for 10 s,
# which is longer than a busy machine takes to present a frame. The game draws only while it is
# the active application, and windows of tests running beside this one can take the focus.
photograph() {
  local window=$1 file=$2 colours=0
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$window" 2>/dev/null
    import -window "$window" "$file" 2>/dev/null || fail "no screenshot $file"
    colours=$(identify -format '%k' "$file")
    [ "$colours" -ge 64 ] && break
    sleep 0.5
  done
  [ "$colours" -ge 64 ] || fail "$file is blank ($colours colours)"
  printf 'screenshot %s: %s colours\n' "$file" "$colours"
}
# Closes the game with Escape and waits for it; its report must show no fault.
close_game() {
  local window=$1 pid=$2 name=$3
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" Escape
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "$name: the game did not end on Escape"; }
  wait "$pid" || fail "$name: the game ended with an error"
  if grep -a -e 'err [VL]\[' -e 'terminated' -e 'MessageBox' "$REPORT"; then fail "$name: the report log shows a fault"; fi
  cp "$REPORT" "$OUT/Report_$name.txt"
}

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
