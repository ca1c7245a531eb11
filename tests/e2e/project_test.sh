#!/usr/bin/env bash
# An author's session in the editor's project windows on the sample project, driven from the host
# with X mouse and key events on the virtual display: a new sound file in the wave folder is added
# to the database as a sound effect chosen through 参照 and named after its file, and the system
# settings take it as the sound of 決定; in the world map a road cell leads from the road to the
# south beach, where a new event, a world named Harbor whose start stage is chosen in the stage
# file dialog, is placed through the popup menu's 新規作成, and the map is saved; the iron gate's
# entry is opened on its flow page. The saved files are read back with the project's readers and
# by projcheck. The game's world map shows the road and the new world where
# its first run, before the session, showed the beach. Screenshots of the project windows, of the
# iron gate's flow page and of the game's map stay in the output folder.
# Usage: project_test.sh editor.exe game.exe game_fixture.exe editor_fixture.exe projcheck.exe sample-folder output-folder
set -u -o pipefail
. "$(dirname "$0")/editor_session.sh" "$@"
cp wave/Coin.wav wave/Chime.wav || fail "the sample has no wave\\Coin.wav"
DECIDE=1                                # the system sound of 決定
ROAD_CHIP=6 ROAD_X=4 ROAD_Y=11          # the chip palette's second row: 草原 道 砂浜 …
HARBOR_X=4 HARBOR_Y=12 HARBOR_WORLD=5 HARBOR_STAGE='data\stg4\Stage3.stg4_616'
sounds=$(fixture sound | head -1)
[ -n "$sounds" ] || fail "the sample's sound effects cannot be read"

# The game's world map of a new story.
photograph_map() {
  start_game "$1"
  press_into z "world map"              # はじめから
  photograph "$window" "$OUT/$2"
  close_game "$window" $pid "$1"
  window=
}
photograph_map "map before" game-map-before.png

# Waits up to two minutes until no window's name matches; false when one stays.
window_gone() { wait_until 120 no_window "$1"; }
no_window() { ! x xdotool search --name "$1" >/dev/null; }
# Clicks an item of a window by title (of its sheet's page shown) once it is there (a page is made
# when it is first shown); fails after two minutes. What the click does is waited for by the
# caller (a dialog, a window gone), or by the next click's own wait: the window takes the clicks
# in their order.
click_item() {
  local p
  p=$(wait_until 120 fixture item "$1" "$2") || { x import -window root "$OUT/failed.png"; fail "no item $2 in $1"; }
  x xdotool mousemove $p click 1
}
# Clicks the item (OK) that closes its window and waits for the window to go. The click is made
# once: the fixture gives the item's place only while its window takes clicks, and a click made
# again after a slow first one would reach the next dialog or the window below.
click_to_close() {
  click_item "$1" "$2"
  wait_until 180 no_window "^$1\$"
}
# Opens a window of the stage editor window's menu プロジェクト, clicked with the mouse: the menu
# bar lies at the top of the window's part on the screen (its frame is off the screen), the menu's
# items below it, a line of 17 pixels each from データベース (keys sent to the window do not always
# reach its menu without a window manager). The item is clicked once the menu is on the screen;
# a click that a loaded machine took too early for the menu is tried again.
open_project_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  for attempt in 1 2 3; do
    X=
    stage=$(stage_window) || fail "the stage editor window is not on the screen"
    eval "$(x xdotool getwindowgeometry --shell "$stage")"
    [ -n "$X" ] || continue
    x xdotool mousemove $((X + 293)) $((Y + 10)) click 1
    wait_until 120 fixture menu || continue
    x xdotool mousemove $((X + 310)) $((Y + 30 + 17 * $1)) click 1
    window_shown "$2" >/dev/null && return 0
    x xdotool key Escape Escape
  done
  fail "the menu プロジェクト opened no $2"
}
# Clicks the 参照 button (window and item) that opens the open-file dialog titled as given, and
# chooses the file named there. One click, as for OK above: a second one after a slow dialog opened
# a second dialog once the first was answered.
choose_file() {
  local window=$1 item=$2 title=$3 file=$4 dialog=
  click_item "$window" "$item"
  dialog=$(wait_until 180 first_window --onlyvisible --name "$title") || fail "no file dialog $title"
  focus "$dialog"
  x xdotool type --delay 50 "$file"
  x xdotool key Return
  window_gone "$title" || fail "the file dialog $title stayed"
}

open_first_stage

# The database: a sound effect appended on its page 効果音 (the ninth; Ctrl+Tab turns the pages),
# named after its file, which is chosen with 参照.
open_project_window 0 '^データベース$'
database=$(window_shown '^データベース$')
focus "$database"
turn_pages 'データベース' 8
click_item 'データベース' 1066         # 新規
click_item 'データベース' 14390        # ファイル名と同じ
choose_file 'データベース' 1055 '^効果音の選択$' Chime.wav     # 参照
screenshot database.png
click_to_close 'データベース' 1 || fail "the database window stayed after OK"     # OK: applies and closes

# The system settings: the sound of 決定 on the page 3, chosen with its 参照.
open_project_window 2 '^システムの設定$'
settings=$(window_shown '^システムの設定$')
focus "$settings"
turn_pages 'システムの設定' 2
choose_file 'システムの設定' 1359 '^効果音の選択$' Chime.wav   # 参照 of 決定
screenshot system-settings.png
click_to_close 'システムの設定' 1 || fail "the system settings stayed after OK"  # OK: applies and closes

# The world map: a road cell stamped with the chip palette, then the event palette (Space) and a
# right click on the beach: the popup menu's 新規作成 (past 編集, 切り取り, コピー, 貼り付け, which
# the keys pass though they are disabled with no event on the cell) opens the event dialog.
open_project_window 1 '^ワールドマップ$'
map=$(window_shown '^ワールドマップ$')
window_shown '^マップチップパレット$' >/dev/null || fail "the world map opened without its chip palette"
cell() { echo $(( $1 * 32 + 16 )) $(( $2 * 32 + 16 )); }
point 'マップチップパレット' $(cell $((ROAD_CHIP % 5)) $((ROAD_CHIP / 5)))
x xdotool click 1
point 'ワールドマップ' $(cell $ROAD_X $ROAD_Y)
x xdotool click 1
key "$map" space
window_shown '^イベントパレット$' >/dev/null || fail "Space opened no event palette"
point 'ワールドマップ' $(cell $HARBOR_X $HARBOR_Y)
x xdotool click 3
wait_until 120 fixture menu || fail "a right click on the world map opened no popup menu"
x xdotool key Down Down Down Down Down Return
window_shown '^イベント$' >/dev/null || fail "the popup menu's 新規作成 opened no event dialog"
type_into 'イベント' 1002 Harbor       # イベント名
type_into 'イベント' 1255 Harbor       # ワールド名
type_into 'イベント' 1245 $HARBOR_WORLD # ワールド番号
choose_file 'イベント' 1248 '^ステージファイルの選択$' "${HARBOR_STAGE##*\\}"   # 参照 of 開始ステージ
screenshot world-event.png
click_to_close 'イベント' 1000 || fail "the event dialog stayed after OK"          # OK
screenshot world-map.png
key_saving "$map" ctrl+s data/WorldMap.dat
key "$map" alt+F4
window_gone '^ワールドマップ$' || fail "the world map window stayed open after its save"

# The iron gate's flow page (its entry in the common character palette, opened with a right click
# and turned to the fourth page with Ctrl+Tab): the flow's condition and commands, kept as a
# screenshot; キャンセル leaves the entry. Opening an entry's sheet counts as a change of the stage,
# which Ctrl+S saves before the editor is closed.
GATE=16
show_chara_palettes 'コモン\]キャラパレット'
open_entry_sheet '[コモン]キャラパレット' $GATE 3
fixture item 'キャラデータ' 1082 >/dev/null || fail "Ctrl+Tab did not reach the flow page"
screenshot flow-page.png
click_item 'キャラデータ' 2            # キャンセル
# The closed sheet's window goes with the next message the editor's loop takes: the pointer's moves.
sheet_gone() { x xdotool mousemove_relative 1 1; no_window '^キャラデータ$'; }
wait_until 120 sheet_gone || fail "the sheet stayed after キャンセル"
activate_stage
key_saving "$stage" ctrl+s "$STAGE_FILE"
close_editor session
cp Report_Editor.txt "$OUT/Report_Editor_session.txt"

# What was saved, read back with the project's readers.
expect() {
  local what=$1 expected=$2 got
  shift 2
  got=$(fixture "$@" | paste -sd '|') || fail "$what cannot be read"
  printf '%s: %s\n' "$what" "$got"
  [ "$got" = "$expected" ] || fail "$what holds '$got', not '$expected'"
}
# A file chosen in a file dialog is kept relative to the project folder, as Windows makes it (.\…).
expect "the database's sound effects" "$((sounds + 1))|Chime|.\\wave\\Chime.wav" sound
expect "the system sound of 決定" '.\wave\Chime.wav' system-sound $DECIDE
expect "the road cell" "$ROAD_CHIP" map-cell $ROAD_X $ROAD_Y
expect "the harbor cell" "7|Harbor|0|$HARBOR_WORLD|Harbor|.\\$HARBOR_STAGE|0" map-cell $HARBOR_X $HARBOR_Y
wine "$PROJCHECK" . >"$OUT/projcheck.txt" 2>&1 </dev/null || { cat "$OUT/projcheck.txt"; fail "projcheck finds the project damaged"; }

# The game shows the changed map: the road cell and the harbor's cell differ from the first run.
photograph_map "map after" game-map.png
# The game's map keeps the walker at column 9 and row 7 of its view; a new story starts it on the
# map's start cell, the house at (3, 10).
cell_picture() { convert "$OUT/$1" -crop "32x32+$(( ($2 - 3 + 9) * 32 ))+$(( ($3 - 10 + 7) * 32 ))" +repage rgb:- | md5sum; }
for at in "$ROAD_X $ROAD_Y" "$HARBOR_X $HARBOR_Y"; do
  [ "$(cell_picture game-map-before.png $at)" != "$(cell_picture game-map.png $at)" ] ||
    fail "the game's map shows the cell ($at) as before"
done
# A meadow cell the session left alone looks as before: the pictures are of the same map.
[ "$(cell_picture game-map-before.png 3 3)" = "$(cell_picture game-map.png 3 3)" ] ||
  fail "the game's map changed where nothing was edited"
echo "screenshots in $OUT"
