# What the end-to-end scripts of the editor share (sourced with the script's arguments: editor.exe
# game.exe game_fixture.exe editor_fixture.exe projcheck.exe sample-folder output-folder): the
# project folder made from the sample with both programs, made the current folder; the editor
# fixture, the editor's windows found by name, the pointer and keys on them, the start and end of
# an editor session with its report log checked, test plays and screenshots. The running editor's
# process is kept in editor_pid, its stage window in stage, a test play's window in game. Each
# action waits for what shows that the editor took it: a window shown or gone, the view's cursor
# on a cell, a text in a field, a button's state, a file written.
EDITOR=$1 GAME=$2 GAME_FIXTURE=$3 FIXTURE=$4 PROJCHECK=$5 SAMPLE=$6 OUT=$7
. "$(dirname "${BASH_SOURCE[0]}")/session.sh"
[ -n "${DISPLAY:-}" ] || fail "no display"
make_project "$GAME_FIXTURE" "$SAMPLE" "$GAME" "$EDITOR"
cd "$PROJECT" || fail "no project folder"
# The sample's first stage, as the editor names it and as a path here.
STAGE='data\stg4\Stage1.stg4_616'
STAGE_FILE=data/stg4/Stage1.stg4_616

# Message boxes are written to the report log instead of waiting for an answer; none may appear.
export VORNELDA_BOX_ANSWER=yes

serve_fixture "$FIXTURE"
# The first X window that xdotool search finds with the arguments given; false when there is none.
first_window() {
  local id
  id=$(x xdotool search "$@" | head -1)
  [ -n "$id" ] && echo "$id"
}
# The top-level X window whose name matches, once it is there (up to two minutes).
window_named() { wait_until 120 first_window --name "$1"; }
# The window on the screen whose name matches, once it is there (up to two minutes).
window_shown() { wait_until 120 first_window --onlyvisible --name "$1"; }
# True when no window on the screen has a name that matches.
none_shown() { ! x xdotool search --onlyvisible --name "$1" >/dev/null; }
# The stage editor window: the one named Vornelda that is shown and lies on the screen (the frame
# is off it, beyond 9999 pixels); with a stage's name given, once its title names that stage. The
# window has its name and place from its creation on, and the editor makes its toolbar and status
# bar before it shows it: a key sent to it before then goes nowhere.
stage_on_screen() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  for id in $(x xdotool search --onlyvisible --name "^Vornelda${1:+ .*$1}"); do
    X=
    eval "$(x xdotool getwindowgeometry --shell "$id")"
    [ -n "$X" ] && [ "$X" -lt 9000 ] && { echo "$id"; return 0; }
  done
  return 1
}
stage_window() { wait_until 120 stage_on_screen "${1:-}"; }
# Moves the pointer to a point of a window's view (stage cells or palette entries in pixels).
point() { local at; at=$(fixture point "$1" "$2" "$3") || fail "no point in $1"; x xdotool mousemove $at; }
# The stage view's cursor, a frame in its own colour, on the cell whose middle lies at the screen
# point given.
cursor_on() {
  [ "$(x import -window root -crop "32x32+$(($1 - 16))+$(($2 - 16))" +repage -depth 8 txt:- | grep -c -i "#8000FF")" -ge 60 ]
}
# Moves the pointer onto a cell of the stage editor window's view (the cell's middle in pixels of
# the view) and waits until the view shows its cursor there: the editor has taken the move. Moves
# that the editor has not taken yet are merged into one, so a drag would miss cells.
point_cell() {
  local at
  at=$(fixture point stage "$1" "$2") || fail "no point in the stage view"
  x xdotool mousemove $at
  wait_until 120 cursor_on $at || fail "the stage view shows no cursor at ($1, $2)"
}
# Moves the pointer to what the fixture names (an item of a window, a row of a list).
at() { local p; p=$(fixture "$@") || fail "no $*"; x xdotool mousemove $p; }
key() { focus "$1"; x xdotool key "$2"; }
# A file's identity and time of change: a save writes a new file in its place.
file_state() { stat -c '%i %y %s' "$1" 2>/dev/null; }
file_changed() { [ "$(file_state "$1")" != "$2" ]; }
# Presses a key on a window (save keys) and waits until the file given has been written.
key_saving() {
  local window=$1 keys=$2 file=$3 before
  before=$(file_state "$file")
  key "$window" "$keys"
  wait_until 120 file_changed "$file" "$before" || fail "$keys did not write $file"
}
# True when an item of a window (as the fixture finds it) shows the text given.
text_is() { [ "$(fixture text "$1" "$2")" = "$3" ]; }
# Types into an edit of a window (by title) over its old text, and waits until the edit shows it.
type_into() {
  at item "$1" "$2"
  x xdotool click 1
  x xdotool key End shift+Home
  x xdotool type --delay 50 "$3"
  wait_until 120 text_is "$1" "$2" "$3" || fail "item $2 of $1 shows '$(fixture text "$1" "$2")', not the '$3' typed"
}
# A stage editor window's toolbar button (by its command) in the state given: "<enabled> <checked>".
button_is() { [ "$(fixture button "$1")" = "$2" ]; }
UNDO=40052 REDO=40053
# Makes the stage editor window the active one (after a palette window was clicked): a click on its
# status bar, below the view and its scroll bar.
activate_stage() {
  point stage 100 $((480 + 24))
  x xdotool click 1
  wait_until 120 fixture active stage || fail "a click did not make the stage editor window the active one"
}
# A property sheet (by title) turned on by the pages given with Ctrl+Tab, each turn waited for. A
# sheet shows its title before it has made its first page: that is waited for too.
turn_pages() {
  local title=$1 pages=$2 page turn
  wait_until 120 fixture page "$title" >/dev/null || fail "$title is no property sheet"
  for ((turn = 0; turn < pages; ++turn)); do
    page=$(fixture page "$title") || fail "$title is no property sheet"
    x xdotool key ctrl+Tab
    wait_until 120 page_is "$title" $((page + 1)) || fail "Ctrl+Tab did not turn $title to its page $((page + 2))"
  done
}
page_is() { [ "$(fixture page "$1")" = "$2" ]; }
# A window (by title) at the screen position given, as the program sees it; moved there with X.
window_at() { [ "$(fixture corner "$1")" = "$2 $3" ]; }
move_window() {
  local window=$1 title=$2 left=$3 top=$4
  for _ in $(seq 24); do
    x xdotool windowmove "$window" "$left" "$top"
    wait_until 5 window_at "$title" "$left" "$top" && return 0
  done
  fail "$title did not move to $left, $top"
}
# A right click on an entry of a character palette (by its window's title) opens the entry's
# sheet; the sheet is taller than the space left beside the stage window, so the author moves it
# up, and turns it by the pages given with Ctrl+Tab. Its window goes into sheet.
open_entry_sheet() {
  local palette=$1 entry=$2 pages=$3
  point "$palette" $((entry % 8 * 32 + 16)) $((entry / 8 * 32 + 16))
  x xdotool click 3
  sheet=$(window_shown '^キャラデータ$') || fail "a right click on entry $entry of $palette opened no sheet"
  move_window "$sheet" 'キャラデータ' 240 0
  focus "$sheet"
  turn_pages 'キャラデータ' "$pages"
}
check_report() {
  if grep -a -e 'err [VL]\[' -e 'MessageBox' Report_Editor.txt; then fail "$1: the editor's report log shows a fault"; fi
}
screenshot() { x import -window root "$OUT/$1" || fail "no screenshot $1"; printf 'screenshot %s\n' "$OUT/$1"; }

# The editor's first session in a new project: Stage1 opened with Ctrl+O, which the stage editor
# window takes once it is the active one (the editor makes it so at the end of its start).
open_first_stage() {
  wine editor.exe >/dev/null 2>&1 </dev/null &
  editor_pid=$!
  stage=$(stage_window) || fail "the editor shows no stage editor window"
  activate_stage
  key "$stage" ctrl+o
  local open
  open=$(window_shown '読み込むファイルの選択') || fail "no open dialog"
  focus "$open"
  x xdotool type --delay 50 "Stage1.stg4_616"
  x xdotool key Return
  stage=$(stage_window 'Stage1') || fail "the stage did not open, or the stage editor window does not name it"
}
# Starts the editor, which opens the stage of its last session with the block palettes; the stage
# window goes into stage.
start_editor() {
  wine editor.exe >/dev/null 2>&1 </dev/null &
  editor_pid=$!
  stage=$(stage_window 'Stage1') || fail "the editor did not start with the last stage ($1)"
  window_shown '^\[コモン\]ブロックパレット$' >/dev/null || fail "the editor shows no block palette ($1)"
}
# Closes the editor with Alt+F4; its report log must be free of faults.
close_editor() {
  key "$stage" alt+F4
  wait_exit $editor_pid || { fixture close; wait_exit $editor_pid; } || fail "the editor did not end ($1)"
  wait $editor_pid || fail "the editor ended with an error ($1)"
  editor_pid=
  check_report "$1"
}
# Shows the character palettes (the space key switches the palette kind): waits until the one
# named is on the screen and the block palettes have gone (without a window manager Wine waits for
# each hidden window to be withdrawn, and they take a few seconds to go).
show_chara_palettes() {
  activate_stage
  key "$stage" space
  window_shown "$1" >/dev/null || fail "space showed no $1"
  wait_until 120 none_shown 'ブロックパレット$' || fail "the block palettes stayed after space"
}
# F5 starts a test play of the stage; its window goes into game (and into window, which a failure
# photographs) once the player has control of the stage. F5 is pressed once only: the editor
# refuses a second test play while the first one's game still starts, and a loaded machine can
# take minutes before the game's first frame.
start_test_play() {
  rm -f "$REPORT"
  activate_stage
  key "$stage" F5
  game=$(game_window 300) || fail "F5 started no game ($1)"
  window=$game
  wait_report_focused "Stage : play" 300 || fail "the test play's stage did not start ($1)"
  check_report "$1"
}
# A screenshot of the test play's own window, raised above the editor's windows, into the output
# folder.
photograph_game() {
  x xdotool windowraise "$game"
  photograph "$game" "$OUT/$1"
}
game_window_gone() { ! x xdotool getwindowname "$game" >/dev/null; }
# Escape ends the test play; the next one may start once the game's process has ended. Neither
# report log may show a fault.
end_test_play() {
  x xdotool windowraise "$game"
  focus "$game"
  x xdotool key --window "$game" Escape
  wait_until 120 game_window_gone || fail "the test play did not end on Escape ($1)"
  fixture game-ended 120 || fail "the test play's game did not end ($1)"
  game= window=
  expect_no_faults "$REPORT"
  check_report "$1"
}
