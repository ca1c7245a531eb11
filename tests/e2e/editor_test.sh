#!/usr/bin/env bash
# An author's session in the editor on the sample project, driven from the host with X mouse and key
# events on the virtual display: open a sample stage, choose a block from the palette, draw a row of
# blocks, place a character, undo, redo, save with Ctrl+S and close. The saved stage is read back
# with the project's readers (exactly those cells changed) and by projcheck, no backup is left
# once the new file is in place, and every file the editor wrote reads back to the same bytes.
# Then F5 in the editor starts the game on that stage. A character entry of the stage palette is
# edited in its sheet and saved, and a test play runs with it. A kill of the editor during a save
# leaves a whole stage file.
# Screenshots of the editor with its palettes and of the game stay in the output folder.
# Usage: editor_test.sh editor.exe game.exe game_fixture.exe editor_fixture.exe projcheck.exe sample-folder output-folder
set -u -o pipefail
. "$(dirname "$0")/editor_session.sh" "$@"
cp "$STAGE_FILE" "$OUT/Stage1.before" || fail "the sample has no Stage1"
# The session ------------------------------------------------------------------------------------
open_first_stage
screenshot editor.png

# Three rows above the player, a row of five blocks (common palette entry 8) from two cells to its right.
read -r px py ox oy < <(fixture player "$STAGE") || fail "the sample stage has no player"
row=$((py - 3)) first=$((px + 2))
view() { echo $(( ($1 - ox) * 32 + 16 )) $(( ($2 - oy) * 32 + 16 )); }
point '[コモン]ブロックパレット' 16 48
x xdotool click 1
point_cell $(view $first $row)
x xdotool mousedown 1
for x in $(seq $((first + 1)) $((first + 4))); do point_cell $(view $x $row); done
x xdotool mouseup 1
# A character (common entry 3) on the row below, placed with the character palette.
show_chara_palettes 'コモン\]キャラパレット'
point '[コモン]キャラパレット' $((3 * 32 + 16)) 16
x xdotool click 1
point_cell $(view $((first + 2)) $((row + 1)))
x xdotool click 1
# Undo takes the character back (redo becomes possible), redo places it again.
key "$stage" ctrl+z
wait_until 120 button_is $REDO "1 0" || fail "Ctrl+Z undid nothing"
key "$stage" ctrl+y
wait_until 120 button_is $REDO "0 0" || fail "Ctrl+Y redid nothing"
screenshot editor-edited.png
key_saving "$stage" ctrl+s "$STAGE_FILE"
key "$stage" alt+F4
wait_exit $editor_pid || { fixture close; wait_exit $editor_pid; } || fail "the editor did not end"
wait $editor_pid || fail "the editor ended with an error"
editor_pid=
check_report session
cp Report_Editor.txt "$OUT/Report_Editor_session.txt"

# The saved stage: the five blocks and the character, nothing else changed.
cells=()
for x in $(seq $first $((first + 4))); do cells+=("b:$x:$row:8"); done
cells+=("c:$((first + 2)):$((row + 1)):3")
fixture verify "$STAGE" "$OUT/Stage1.before" "${cells[@]}" || fail "the saved stage does not hold exactly the cells drawn"
wine "$PROJCHECK" . >"$OUT/projcheck.txt" 2>&1 </dev/null || { cat "$OUT/projcheck.txt"; fail "projcheck finds the project damaged"; }
[ ! -e data/work/Stage1.stg4_616 ] || fail "the backup of the saved stage was left in data/work"
# Every file the editor wrote reads back and is written again to the same bytes.
written=("$STAGE_FILE" data/CommonPalette.cplt4 data/PrjOption.dat data/GValInfo.dat e_data/EditConfig.dat)
rm -rf "$OUT/again" && mkdir -p "$OUT/again" && cp -r data default e_data "$OUT/again/" || fail "no copy for the rewrite"
(cd "$OUT/again" && wine "$PROJCHECK" . --rewrite >/dev/null 2>&1 </dev/null) || fail "projcheck could not rewrite the project"
for file in "${written[@]}"; do cmp -s "$file" "$OUT/again/$file" || fail "$file does not read back to the same bytes"; done

# Test play from the editor: it reopens the stage, F5 starts the game on it.
rm -f Report_Editor.txt
start_editor "again"
start_test_play "the first test play"
photograph_game testplay.png
end_test_play "the first test play"
# The editor heard the end of the test play: a second one starts without a refusal.
start_test_play "the second test play"
end_test_play "the second test play"
close_editor "test play"
cp Report_Editor.txt "$OUT/Report_Editor_testplay.txt"

# A character entry edited in its sheet: entry 1 of the stage palette, opened with a right click on
# the stage character palette; its HP and 止まりやすさ (the character has no speed of its own: how
# fast it moves is its flows'; 止まりやすさ is how soon it stops) are typed on the third page, OK;
# the entry is placed on the stage beside the row drawn and the stage saved. The stage file then
# holds the new values in the entry and in the placed character (which inherits them), and a test
# play runs with it.
entry=1
start_editor "the entry edit"
show_chara_palettes 'ステージ\]キャラパレット'
open_entry_sheet '[ステージ]キャラパレット' $entry 2                # to its third page
type_into 'キャラデータ' 1061 777          # HP
type_into 'キャラデータ' 1259 150          # 止まりやすさ
screenshot entry-sheet.png
x xdotool key Return                      # OK
wait_until 120 none_shown '^キャラデータ$' || fail "the sheet stayed after OK"
point '[ステージ]キャラパレット' $((entry % 8 * 32 + 16)) $((entry / 8 * 32 + 16))
x xdotool click 1
point_cell $(view $((first + 4)) $((row + 1)))
x xdotool click 1
activate_stage
key_saving "$stage" ctrl+s "$STAGE_FILE"
close_editor "entry edit"
read -r hp brake placed_hp placed_brake < <(fixture entry "$STAGE" "$entry" $((first + 4)) $((row + 1))) \
  || fail "the saved stage cannot be read"
printf 'stage palette character %s: HP %s, 止まりやすさ %s; placed: HP %s, 止まりやすさ %s\n' \
  "$entry" "$hp" "$brake" "$placed_hp" "$placed_brake"
[ "$hp" = 777 ] && [ "$brake" = 150 ] || fail "the saved entry does not hold the values typed"
[ "$placed_hp" = 777 ] && [ "$placed_brake" = 150 ] || fail "the placed character does not take the entry's values"
wine "$PROJCHECK" . >"$OUT/projcheck-entry.txt" 2>&1 </dev/null || { cat "$OUT/projcheck-entry.txt"; fail "projcheck finds the project damaged after the entry edit"; }
start_editor "the test play of the changed character"
start_test_play "after the entry edit"
photograph_game testplay-entry.png
end_test_play "after the entry edit"
close_editor "entry test play"

# A kill of the editor during a save: the stage file is whole, the old one or the new one.
cp "$STAGE_FILE" "$OUT/Stage1.saved"
start_editor "the save that is killed"
point '[コモン]ブロックパレット' 16 48
x xdotool click 1
point_cell $(view $first $((row - 1)))
x xdotool click 1
wait_until 120 button_is $UNDO "1 0" || fail "the click placed no block"
fixture save-kill "$STAGE" || fail "the editor could not be killed during its save"
wait_exit $editor_pid || fail "the killed editor did not end"
editor_pid=
saved=$OUT/Stage1.saved
fixture verify "$STAGE" "$saved" >/dev/null || fixture verify "$STAGE" "$saved" "b:$first:$((row - 1)):8" \
  || fail "the stage is neither the old file nor the new one after the kill"
wine "$PROJCHECK" . >"$OUT/projcheck-kill.txt" 2>&1 </dev/null || { cat "$OUT/projcheck-kill.txt"; fail "projcheck finds the project damaged after the kill"; }
echo "screenshots in $OUT"
