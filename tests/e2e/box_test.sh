#!/usr/bin/env bash
# A box of the game over its window in play, answered with the mouse as a player answers it: the
# tour's stage with a picture that cannot be read, on Direct3D. Moved away, the box uncovers the
# game's last frame, not the window's grey; once OK is clicked the stage goes on, and the first key
# pressed after it, with no tool giving the window the focus, is read. A box before the first frame
# stands on the cleared screen, on Direct3D and on DirectDraw.
# Usage: box_test.sh game.exe game_fixture.exe tour-folder output-folder
set -u
GAME=$1 FIXTURE=$2 TOUR=$3 OUT=$4
. "$(dirname "$0")/session.sh"
make_project "$FIXTURE" "$TOUR" "$GAME"
cd "$PROJECT" || fail "no project folder"
unset VORNELDA_BOX_ANSWER
GREY='#C0C0C0'          # the window's own colour, where nothing drew

box=
find_box() { box=$(x xdotool search --onlyvisible --name 'エラー' | head -n 1); [ -n "$box" ]; }
box_gone() { ! x xdotool search --onlyvisible --name 'エラー' >/dev/null; }

start_game box 'data\stg4\Broken.stg4'
wait_until 120 find_box || fail "no box for the picture that cannot be read"
eval "$(x xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y
eval "$(x xdotool getwindowgeometry --shell "$box")"
where="${WIDTH}x${HEIGHT}+$((X - wx))+$((Y - wy))"
x xdotool windowmove "$box" "$X" "$((Y + 150))"
# Where the box was: the stage, not the grey (a grey of the box's size took the place before).
uncovered() {
  x import -window "$window" "$OUT/uncovered.png" &&
    [ "$(count_colour "$OUT/uncovered.png" "$GREY" "$where")" -lt $((WIDTH * HEIGHT / 2)) ]
}
wait_until 30 uncovered || fail "the window shows its grey where the box was"

eval "$(x xdotool getwindowgeometry --shell "$box")"
x xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 22))" click 1
wait_until 30 box_gone || fail "OK did not close the box"
since=$(report_lines)
x xdotool keydown Right
first_key_read() { keys_follow "$since" Right down 2; }
wait_until 60 first_key_read || { x xdotool keyup Right; fail "the first key after the box was not read"; }
x xdotool keyup Right
wait_report "Stage : cleared" 120 || fail "the stage did not go on after the box"
close_game "$window" $pid box

# A box before the first frame: the stage's ranking file, written by a newer program, is told as
# the stage starts. Under it the window shows the cleared screen (the palette's colour 16, made a
# colour of its own here), on both renderers: not the window's grey, nor a black of nothing drawn.
CLEARED='#3070B0'
convert bmp/plt/Palette.bmp -fill "$CLEARED" -draw 'point 0,9' -type TrueColor BMP3:bmp/plt/Palette.bmp ||
  fail "the palette could not be changed"
mkdir -p user_data/free
printf '\x69\x02\x00\x00' >user_data/free/Default.rkg            # data version 617
for renderer in 1 0; do
  name=early$renderer
  sed -i "s/^Direct3D=.*/Direct3D=$renderer/" System.ini
  rm -f "$REPORT"
  WINE_OUTPUT="$OUT/Wine_$name.txt"
  wine game.exe 'data\stg4\Default.stg4' >"$WINE_OUTPUT" 2>&1 </dev/null &
  pid=$!
  window=$(game_window 300) || fail "$name: no window"
  # The game runs its first frame once it is the active application.
  box_up() { expect_game_running; [ "$(x xdotool getwindowfocus)" = "$window" ] || focus "$window"; find_box; }
  wait_until 300 box_up || fail "$name: no box for the newer ranking file"
  cleared() {
    x import -window "$window" "$OUT/$name.png" &&
      [ "$(count_colour "$OUT/$name.png" "$CLEARED")" -gt $((640 * 480 / 2)) ]
  }
  wait_until 30 cleared || fail "$name: the window under the box is not the cleared screen"
  eval "$(x xdotool getwindowgeometry --shell "$box")"
  x xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 22))" click 1
  wait_until 30 box_gone || fail "$name: OK did not close the box"
  wait_report_focused "First frame.*" 300 || fail "$name: no first frame after the box"
  close_game "$window" $pid "$name"
done
