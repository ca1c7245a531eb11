# What the end-to-end scripts of the editor share (sourced with the script's arguments: editor.exe
# game.exe game_fixture.exe editor_fixture.exe projcheck.exe sample-folder output-folder): the
# project folder made from the sample with both programs, made the current folder; the editor
# fixture, the editor's windows found by name, the pointer and keys on them, the start and end of
# an editor session with its report log checked, test plays and screenshots. The running editor's
# process is kept in editor_pid, its stage window in stage, a test play's window in game.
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

fixture() { wine "$FIXTURE" "$@" 2>/dev/null </dev/null | tr -d '\r'; }
# The top-level X window whose name matches, once it is there.
window_named() {
  for _ in $(seq 150); do
    id=$(x xdotool search --name "$1" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
# The window on the screen whose name matches, once it is there (up to 30 s).
window_shown() {
  for _ in $(seq 150); do
    id=$(x xdotool search --onlyvisible --name "$1" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
# The stage editor window: the one named Vornelda that lies on the screen (the frame is off it,
# beyond 9999 pixels); with a stage's name given, once its title names that stage.
stage_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  for _ in $(seq 150); do
    for id in $(x xdotool search --name "^Vornelda${1:+ .*$1}"); do
      X=
      eval "$(x xdotool getwindowgeometry --shell "$id")"
      [ -n "$X" ] && [ "$X" -lt 9000 ] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}
# Moves the pointer to a point of a window's view (stage cells or palette entries in pixels).
point() { local at; at=$(fixture point "$1" "$2" "$3") || fail "no point in $1"; x xdotool mousemove $at; sleep 0.2; }
# Moves the pointer to what the fixture names (an item of a window, a row of a list).
at() { local p; p=$(fixture "$@") || fail "no $*"; x xdotool mousemove $p; sleep 0.2; }
key() { focus "$1"; sleep 0.2; x xdotool key "$2"; sleep 0.5; }
# Types into an edit of a window (by title) over its old text.
type_into() {
  at item "$1" "$2"
  x xdotool click 1
  sleep 0.2
  x xdotool key End shift+Home
  x xdotool type --delay 50 "$3"
  sleep 0.3
}
# Makes the stage editor window the active one (after a palette window was clicked): a click on its
# status bar, below the view and its scroll bar.
activate_stage() { point stage 100 $((480 + 24)); x xdotool click 1; sleep 0.3; }
# A right click on an entry of a character palette (by its window's title) opens the entry's
# sheet; the sheet is taller than the space left beside the stage window, so the author moves it
# up, and turns it by the pages given with Ctrl+Tab. Its window goes into sheet.
open_entry_sheet() {
  local palette=$1 entry=$2 pages=$3
  point "$palette" $((entry % 8 * 32 + 16)) $((entry / 8 * 32 + 16))
  x xdotool click 3
  sheet=$(window_shown '^キャラデータ$') || fail "a right click on entry $entry of $palette opened no sheet"
  sleep 1
  x xdotool windowmove "$sheet" 240 0
  sleep 0.5
  focus "$sheet"
  for ((page = 0; page < pages; ++page)); do x xdotool key ctrl+Tab; sleep 0.4; done
}
check_report() {
  if grep -a -e 'err [VL]\[' -e 'MessageBox' Report_Editor.txt; then fail "$1: the editor's report log shows a fault"; fi
}
screenshot() { x import -window root "$OUT/$1" || fail "no screenshot $1"; printf 'screenshot %s\n' "$OUT/$1"; }

# The editor's first session in a new project: Stage1 opened with Ctrl+O.
open_first_stage() {
  wine editor.exe >/dev/null 2>&1 </dev/null &
  editor_pid=$!
  stage=$(stage_window) || fail "the editor shows no stage editor window"
  key "$stage" ctrl+o
  local open
  open=$(window_named '読み込むファイルの選択') || fail "no open dialog"
  focus "$open"
  x xdotool type --delay 50 "Stage1.stg4_616"
  x xdotool key Return
  stage=$(stage_window 'Stage1') || fail "the stage did not open, or the stage editor window does not name it"
}
# Starts the editor, which opens the stage of its last session; the stage window goes into stage.
start_editor() {
  wine editor.exe >/dev/null 2>&1 </dev/null &
  editor_pid=$!
  stage=$(stage_window) || fail "the editor did not start ($1)"
  for _ in $(seq 100); do x xdotool search --name 'Stage1' >/dev/null && break; sleep 0.2; done
}
# Closes the editor with Alt+F4; its report log must be free of faults.
close_editor() {
  key "$stage" alt+F4
  wait_exit $editor_pid || { fixture close; wait_exit $editor_pid; } || fail "the editor did not end ($1)"
  wait $editor_pid || fail "the editor ended with an error ($1)"
  editor_pid=
  check_report "$1"
}
# Shows the character palettes (the space key switches the palette kind) once they are on the
# screen: without a window manager Wine waits for each hidden window to be withdrawn, and the
# palettes of the other kind take a few seconds to go.
show_chara_palettes() {
  activate_stage
  key "$stage" space
  for _ in $(seq 100); do x xdotool search --onlyvisible --name "$1" >/dev/null && break; sleep 0.2; done
  sleep 1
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
# Escape ends the test play; the next one may start once the game's process has ended. Neither
# report log may show a fault.
end_test_play() {
  x xdotool windowraise "$game"
  focus "$game"
  x xdotool key --window "$game" Escape
  for _ in $(seq 1200); do x xdotool getwindowname "$game" >/dev/null || break; sleep 0.1; done
  x xdotool getwindowname "$game" >/dev/null && fail "the test play did not end on Escape ($1)"
  fixture game-ended 120 || fail "the test play's game did not end ($1)"
  game= window=
  expect_no_faults "$REPORT"
  check_report "$1"
}
