#!/usr/bin/env bash
# A character's behaviour written on its flow page, end to end with X mouse and key events on the
# virtual display: a slime of the sample (the common palette's walking enemy) is placed beside the
# hero of the first stage and a test play shows it walking. Then its entry is opened, and on its
# flow page a flow is added that, while the hero is within 20 blocks (a distance condition), makes
# it jump and turn and then shows a message that holds the game. A test play shows the slime off the
# ground under the message window, and once more after the message is answered (found on the
# screenshots by its greens, where before it walked on the ground). The saved files
# hold the new flow in the entry and in the placed slime, and pass the project check. The
# screenshots stay in the output folder for people to look at.
# Usage: flow_test.sh editor.exe game.exe game_fixture.exe editor_fixture.exe projcheck.exe sample-folder output-folder
set -u -o pipefail
. "$(dirname "$0")/editor_session.sh" "$@"
SLIME=3                                 # the common palette's slime
SHEET='キャラデータ'
# Command kinds as the fixture prints them, and their buttons on the command picker.
JUMP=10 TURN=9 MESSAGE=19
button() { echo $((1266 + $1)); }
DISTANCE_CONDITION=7

# Clicks an item of a window (by title), or a row of a list box. What the click does is waited for
# by the caller: a dialog, a window gone, a list's rows.
click_item() { at item "$1" "$2"; x xdotool click 1; }
click_row() { at row "$1" "$2" "$3"; x xdotool click 1; }
# A dialog (by title) that a click opens, once it is on the screen.
dialog() { window_shown "^$1\$" >/dev/null || fail "no dialog $1"; }
gone() { wait_until 120 window_closed "^$1\$" || fail "$1 is still open"; }
window_closed() { ! x xdotool search --name "$1" >/dev/null; }
# True when a list box of a window has the number of rows given.
rows_are() { [ "$(fixture rows "$1" "$2")" = "$3" ]; }
# 挿入 on the flow page's command list (its trailing row chosen), a kind chosen on the picker and
# its dialog's action before OK; the list then has a row more.
insert_command() {
  local kind=$1 title=$2 rows
  shift 2
  rows=$(fixture rows "$SHEET" 1095) || fail "the flow page has no command list"
  click_row "$SHEET" 1095 $((rows - 1))
  click_item "$SHEET" 1068
  dialog 'コマンド'
  click_item 'コマンド' "$(button "$kind")"
  dialog "$title"
  "$@"
  click_item "$title" 1000
  gone "$title"
  wait_until 120 rows_are "$SHEET" 1095 $((rows + 1)) || fail "the command $title was not inserted"
}
nothing() { :; }
message_text() { type_into 'メッセージ' 1002 'JUMP!'; }

# On the screenshots: the sample's ground begins at row 384; the bushes left of the first stage's
# star and the stems of the flowers right of it (columns 288 to 319) have the slime's greens. The
# lowest row of the slime's greens (383 where it stands on the ground), -1 when it is not there.
slime_bottom() {
  local box
  box=$(convert "$1" -fill '#47C556' -opaque '#339E44' -fill black +opaque '#47C556' \
          -draw 'rectangle 0,0 239,9999' -draw 'rectangle 288,0 319,9999' -format '%@' info: 2>/dev/null)
  # The box of the greens left, WxH+X+Y (0x0 when none is).
  awk -F'[x+]' '{ print ($1 > 0 ? $4 + $2 - 1 : -1) }' <<<"$box"
}
# The message window's dark blue (the status bar above row 32 has it too) fills a part of the picture.
message_shown() { [ "$(count_colour "$1" '#1F2E76' 640x448+0+32)" -ge 300 ]; }

# The slime placed beside the hero, and a test play of it walking --------------------------------
open_first_stage
read -r px py ox oy < <(fixture player "$STAGE") || fail "the sample stage has no player"
sx=$((px + 14)) sy=$py
show_chara_palettes 'コモン\]キャラパレット'
point '[コモン]キャラパレット' $((SLIME % 8 * 32 + 16)) $((SLIME / 8 * 32 + 16))
x xdotool click 1
point_cell $(( (sx - ox) * 32 + 16 )) $(( (sy - oy) * 32 + 16 ))
x xdotool click 1
wait_until 120 button_is $UNDO "1 0" || fail "the click placed no slime"
start_test_play "before the flow"
photograph_game walk.png
bottom=$(slime_bottom "$OUT/walk.png")
[ "$bottom" -ge 380 ] || fail "walk.png: the slime does not walk on the ground (its lowest row $bottom)"
printf 'walk.png: the slime on the ground, its lowest row %s\n' "$bottom"
message_shown "$OUT/walk.png" && fail "walk.png shows a message window before any flow has one"
end_test_play "before the flow"

# The flow added on the slime's flow page -------------------------------------------------------
open_entry_sheet '[コモン]キャラパレット' $SLIME 3
fixture item "$SHEET" 1082 >/dev/null || fail "Ctrl+Tab did not reach the flow page"
flows_before=$(fixture rows "$SHEET" 1082)
click_item "$SHEET" 1066                                    # 挿入 a flow before the patrol
wait_until 120 rows_are "$SHEET" 1082 $((flows_before + 1)) || fail "no flow was inserted"
# Its condition: the hero within 40 half blocks across (距離条件 "横 40 以内").
click_item "$SHEET" 1083
dialog '条件'
click_item '条件' $((1266 + DISTANCE_CONDITION))
dialog '距離条件'
type_into '距離条件' 1183 40
click_item '距離条件' 1000
gone '距離条件'
insert_command $JUMP 'ジャンプ' nothing
insert_command $TURN '向き変更' nothing
insert_command $MESSAGE 'メッセージ' message_text
screenshot flow-page.png
click_item "$SHEET" 1                                       # OK
gone "$SHEET"

# The test play: the slime jumps, turns and holds the game with its message ----------------------
start_test_play "with the flow"
# The message holds the game with the slime in the air; button 1 answers it once the message waits
# for it, the flow runs again and the slime, still in the air, jumps again up to the next message.
off_ground() {
  bottom=$(slime_bottom "$OUT/$1")
  [ "$bottom" -ge 0 ] && [ "$bottom" -le 375 ] || fail "$1: the slime is not in the air (its lowest row $bottom)"
  message_shown "$OUT/$1" || fail "$1 shows no message window"
  printf '%s: the slime in the air under the message window, its lowest row %s\n' "$1" "$bottom"
}
wait_game 300 awaiting || fail "the slime's message does not hold the game"
photograph_game jump-message.png
off_ground jump-message.png
held=$bottom
answer
wait_game 300 awaiting || fail "the slime's message did not come again after button 1"
photograph_game jump-again.png
off_ground jump-again.png
[ "$bottom" != "$held" ] || fail "button 1 did not answer the message: the slime stays where it was held"
end_test_play "with the flow"
close_editor "the flow edit"

# The saved files ---------------------------------------------------------------------------------
fixture flows "$STAGE" $SLIME $sx $sy >"$OUT/flows.txt" || fail "the saved stage cannot be read"
cat "$OUT/flows.txt"
expected="trigger 0; conditions $DISTANCE_CONDITION (value 40, axis 0, compare 0); commands $JUMP $TURN $MESSAGE \"JUMP!\""
grep -q "^entry: $expected\$" "$OUT/flows.txt" || fail "the slime's entry does not hold the new flow"
grep -q "^placed: $expected\$" "$OUT/flows.txt" || fail "the placed slime does not take the new flow"
wine "$PROJCHECK" . >"$OUT/projcheck.txt" 2>&1 </dev/null || { cat "$OUT/projcheck.txt"; fail "projcheck finds the project damaged"; }
echo "screenshots in $OUT"
