# Shared by the end-to-end scripts of the game (sourced): the project folder made from the sample
# with the programs beside it, the game's window on the virtual display, screenshots, keys and the
# clean end of a run. Expects GAME, FIXTURE, SAMPLE and OUT to be set.
pid= window=
# Ends the script with the reason; the game's window at that moment is kept as failed.png.
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  [ -n "$window" ] && import -window "$window" "$OUT/failed.png" 2>/dev/null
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
# the active application, and windows of tests running beside this one can take the focus. A
# third argument takes the screen over the window instead, with the game's dialogs in front.
photograph() {
  local window=$1 file=$2 screen=${3:-} colours=0 crop= X Y WIDTH HEIGHT SCREEN WINDOW
  for _ in $(seq 20); do
    if [ -n "$screen" ]; then
      # The screen over the window, with the windows in front of it (a dialog the game opened).
      eval "$(xdotool getwindowgeometry --shell "$window")"
      crop="${WIDTH}x${HEIGHT}+${X}+${Y}"
      import -window root -crop "$crop" +repage "$file" 2>/dev/null || fail "no screenshot $file"
    else
      xdotool windowfocus --sync "$window" 2>/dev/null
      import -window "$window" "$file" 2>/dev/null || fail "no screenshot $file"
    fi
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
# Starts the game in the project folder (arguments passed on: a stage file starts that stage) and
# waits for its first frame and its first scene, the title or the stage; sets pid and window.
start_game() {
  local name=$1; shift
  rm -f "$REPORT"
  wine game.exe "$@" >/dev/null 2>&1 </dev/null &
  pid=$!
  wait_report "First frame" 30 || fail "$name: no first frame"
  window=$(game_window) || fail "$name: no window"
  xdotool windowfocus --sync "$window" 2>/dev/null
  if [ $# -gt 0 ]; then wait_scene stage; else wait_scene title; fi
}
# How often the report log tells that the scene named (its name in the scene table) faded in.
scene_count() { grep -a -c -E "Scene : $1"$'\r'"?\$" "$REPORT" 2>/dev/null; }
# Waits until the scene has faded in more often than the count given; fails after a minute.
wait_scene() {
  local scene=$1 before=${2:-0}
  for _ in $(seq 600); do
    [ "$(scene_count "$scene")" -gt "$before" ] && return 0
    sleep 0.1
  done
  fail "the $scene scene did not come"
}
# Presses a key (see press) that leads to a scene, and waits until that scene has faded in.
press_into() {
  local key=$1 scene=$2 before
  before=$(scene_count "$scene")
  press "$key"
  wait_scene "$scene" "$before"
}
# A fingerprint of the game window's picture.
picture() { import -window "$window" rgb:- 2>/dev/null | md5sum; }
# Waits until the picture differs from the fingerprint given, checking five times a second for at
# most the number of checks given; false when it stayed.
picture_changes() {
  local before=$1 checks=$2
  for _ in $(seq "$checks"); do
    sleep 0.2
    [ "$(picture)" != "$before" ] && return 0
  done
  return 1
}
# Presses a key (an X key name) the number of times given, each press waited for: the game reads
# the keyboard once a frame, and a frame that draws many texts can take a tenth of a second or
# more on a busy machine. A direction is held for 0.15 s, well short of the 18 frames after which
# a held direction repeats (one xdotool process holds and releases it, so that starting a process
# does not lengthen the hold); when the picture has not answered it within 5 s, the press fell
# between two readings of a slow frame and is made again, held a little longer each time but never
# as long as 18 frames of a game at full speed (a longer hold once moved a list by four). A button, which
# never repeats, is held until the picture answers it (at most about a second). The next press
# waits until the picture has changed (a moving walker changes it on every frame) or 10 s passed.
press() {
  local key=$1 times=${2:-1} before seen hold
  for _ in $(seq "$times"); do
    before=$(picture)
    case $key in
      Left|Right|Up|Down)
        for hold in 0.15 0.15 0.2 0.25; do
          xdotool keydown "$key" sleep $hold keyup "$key"
          picture_changes "$before" 25 && break
        done
        seen=0 ;;
      *) xdotool keydown "$key"; picture_changes "$before" 5; seen=$?; xdotool keyup "$key" ;;
    esac
    [ $seen = 0 ] || picture_changes "$before" 50
    sleep 0.5
  done
}
