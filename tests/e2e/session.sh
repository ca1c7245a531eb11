# What the end-to-end scripts share (sourced): the failure exit, the project folder made from the
# sample project with the programs beside it, the game's window, its screenshots, the faults a
# report log shows and the wait for a program's end. A script keeps the process it started in pid
# or editor_pid, so that a failure ends it.

fail() {
  printf 'FAILED: %s\n' "$*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${editor_pid:-}" ] && kill "$editor_pid" 2>/dev/null
  exit 1
}
# A new output folder with the project folder $OUT/project in it, made from the sample project by
# the game's fixture, the programs given (and the game's Vox.dll) copied into it.
make_project() {
  local game_fixture=$1 sample=$2 game=$3
  shift 3
  PROJECT="$OUT/project"
  rm -rf "$OUT"
  mkdir -p "$OUT"
  wine "$game_fixture" "$sample" "$PROJECT" 1 >/dev/null 2>&1 </dev/null || fail "the project could not be made"
  cp "$game" "$(dirname "$game")/Vox.dll" "$@" "$PROJECT/" || fail "the programs could not be laid out"
}

# The X window of the game: Wine names the class after the program file; the main window is the
# one of 640 x 480. Waits up to the seconds given (10 by default).
game_window() {
  for _ in $(seq $((${1:-10} * 10))); do
    for id in $(xdotool search --classname "game.exe" 2>/dev/null); do
      xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: 640x480" && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# The colours of a picture file (0 when it is no picture); a blank one has a few only.
colours() { identify -format '%k' "$1" 2>/dev/null || echo 0; }
# Fails unless the picture file shows more than a blank picture's few colours.
expect_picture() {
  local file=$1 count
  count=$(colours "$file")
  [ "$count" -ge 64 ] || fail "$file is blank ($count colours)"
  printf 'screenshot %s: %s colours\n' "$file" "$count"
}

# A screenshot of the window; fails when the picture stays blank for 10 s, which is longer than a
# busy machine takes to present a frame. The game draws only while it is the active application,
# and windows of tests running beside this one can take the focus.
photograph() {
  local window=$1 file=$2
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$window" 2>/dev/null
    import -window "$window" "$file" 2>/dev/null || fail "no screenshot $file"
    [ "$(colours "$file")" -ge 64 ] && break
    sleep 0.5
  done
  expect_picture "$file"
}

# Fails when a report log shows a fault: a guarded index, a thread cut off, a message box.
expect_no_faults() {
  if grep -a -e 'err [VL]\[' -e 'terminated' -e 'MessageBox' "$1"; then fail "the report log $1 shows a fault"; fi
}

# Waits up to 30 s for a process to end; false when it still runs.
wait_exit() {
  for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
