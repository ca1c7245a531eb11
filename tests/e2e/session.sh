# What the end-to-end scripts share (sourced): the failure exit, the project folder made from the
# sample project with the programs beside it, the programs' windows, screenshots, keys, the game's
# report log and scenes, and the clean end of a run. A script keeps the process it started in pid
# or editor_pid and the game's window in window, so that a failure ends them and keeps a picture.
#
# Every wait is bounded, and so is every X client call: a call that waits on the X server or on a
# window (a focus change with --sync, a screenshot) can block for good while a loaded machine
# starts or ends a program, and the test must then fail with its reason instead of running into
# its time-out.
pid= editor_pid= window= REPORT= WINE_OUTPUT=

# Ends the script with the reason, the last lines of the game's report log, the titles of the
# windows shown and the picture at that moment as failed.png (of the game's window when it is
# known, else of the screen); ends what the script started.
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  if [ -n "$REPORT" ] && [ -f "$REPORT" ]; then
    printf 'the last lines of %s:\n' "$REPORT" >&2
    tail -n 15 "$REPORT" | tr -d '\r' | sed 's/^/  /' >&2
  fi
  if [ -n "${DISPLAY:-}" ]; then
    printf 'the windows on the screen:\n' >&2
    x xdotool search --onlyvisible --name . getwindowname %@ | sed 's/^/  /' >&2
  fi
  if [ -n "$window" ]; then x import -window "$window" "$OUT/failed.png"
  elif [ -n "${DISPLAY:-}" ]; then x import -window root "$OUT/failed.png"; fi
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  local job
  for job in $(jobs -p); do kill "$job" 2>/dev/null; done     # keys still being sent, pictures taken
  exit 1
}
# An X client call (xdotool, import) ended after 20 s at most; its error output is dropped.
x() { timeout 20 "$@" 2>/dev/null; }
# How many pixels of an image file have the colour given (not black), in the area given (WxH+X+Y;
# the whole image when none). ImageMagick counts them itself: a screenshot written out as text, a
# line a pixel, took seconds to read.
count_colour() {
  convert "$1" ${3:+-crop "$3" +repage} -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# Runs the command given until it succeeds, ten times a second; false after the seconds given.
wait_until() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

# The fixture program given (game_fixture.exe, editor_fixture.exe) started once, in the current
# folder, to answer the script's calls of fixture: a Wine start takes seconds on a loaded machine,
# a command milliseconds. Its error output goes to $OUT/Fixture.txt.
FIXTURE_IN= FIXTURE_OUT=
serve_fixture() {
  local pipe="$OUT/fixture"
  rm -f "$pipe.in" "$pipe.out"
  mkfifo "$pipe.in" "$pipe.out" || fail "no pipes for the fixture"
  wine "$1" serve <"$pipe.in" >"$pipe.out" 2>>"$OUT/Fixture.txt" &
  exec {FIXTURE_IN}>"$pipe.in" {FIXTURE_OUT}<"$pipe.out"
  rm -f "$pipe.in" "$pipe.out"
}
# Asks the fixture (the arguments as its command line takes them) and prints its answer; its exit
# code, or 1 when it gave none in ten minutes. The answer is printed once it is whole, and an
# answer that an earlier asker left unread (a reader that stopped early, a wait that gave up) is
# passed over: the question carries a mark that the answer's last line gives back.
fixture() {
  local line mark="$BASHPID.$RANDOM" answer=() IFS=$'\t'
  printf '%s\t%s\n' "$mark" "$*" >&"$FIXTURE_IN" || return 1
  while IFS= read -r -t 600 line <&"$FIXTURE_OUT"; do
    line=${line%$'\r'}
    case $line in
      "END $mark "*) [ ${#answer[@]} = 0 ] || printf '%s\n' "${answer[@]}"; return "${line##* }" ;;
      "END "*) answer=() ;;
      *) answer+=("$line") ;;
    esac
  done
  printf 'the fixture gave no answer to: %s\n' "$*" >&2
  return 1
}

# Asks the fixture until its answer is the text expected (a saved file read back: the game may
# still be writing it); false after about 10 questions.
fixture_until() {
  local expected=$1; shift
  for _ in $(seq 10); do
    [ "$(fixture "$@")" = "$expected" ] && return 0
    sleep 1
  done
  return 1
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
  REPORT="$PROJECT/Report_Game.txt"
}

# The X window of the game: Wine names the class after the program file; the main window is the
# one of 640 x 480. Waits up to the seconds given (10 by default).
game_window() {
  local until=$((SECONDS + ${1:-10}))
  while [ $SECONDS -lt $until ]; do
    for id in $(x xdotool search --classname "game.exe"); do
      x xdotool getwindowgeometry "$id" | grep -q "Geometry: 640x480" && { echo "$id"; return 0; }
    done
    expect_game_running
    sleep 0.1
  done
  return 1
}

# Gives the window the keyboard focus and waits up to 5 s until it has it. The game runs its
# frames only while it is the active application, and the windows of tests running beside this
# one can take the focus.
focus() { timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1; }
# Gives the window the keyboard focus; true once it has it.
focused() { [ "$(x xdotool getwindowfocus)" = "$1" ] || { focus "$1"; [ "$(x xdotool getwindowfocus)" = "$1" ]; }; }

# The colours of a picture file (0 when it is no picture); a blank one has a few only. The
# challenge's course list, a gradient and text drawn without smoothing, shows 11.
colours() { identify -format '%k' "$1" 2>/dev/null || echo 0; }
SHOWN_COLOURS=8
# Fails unless the picture file shows more than a blank picture's few colours.
expect_picture() {
  local file=$1 count
  count=$(colours "$file")
  [ "$count" -ge $SHOWN_COLOURS ] || fail "$file is blank ($count colours)"
  printf 'screenshot %s: %s colours\n' "$file" "$count"
}

# A screenshot of the window; fails when the picture stays blank (a few colours only) or cannot be
# taken for 20 tries, which is longer than a busy machine takes to present a frame. A third
# argument takes the screen over the window instead, with the windows in front of it (a dialog
# the game opened).
photograph() {
  local window=$1 file=$2 screen=${3:-} crop= X Y WIDTH HEIGHT SCREEN WINDOW
  for _ in $(seq 20); do
    rm -f "$file"
    if [ -n "$screen" ]; then
      eval "$(x xdotool getwindowgeometry --shell "$window")"
      crop="${WIDTH}x${HEIGHT}+${X}+${Y}"
      x import -window root -crop "$crop" +repage "$file"
    else
      focus "$window"
      x import -window "$window" "$file"
    fi
    [ "$(colours "$file")" -ge $SHOWN_COLOURS ] && break
    expect_game_running
    sleep 0.5
  done
  [ -f "$file" ] || fail "no screenshot $file"
  expect_picture "$file"
}

# Fails when a report log shows a fault: a guarded index, a thread cut off, a message box other
# than the one whose text is given (a box the run caused on purpose).
expect_no_faults() {
  local allowed=${2:-}
  if grep -a -e 'err [VL]\[' -e 'terminated' -e 'MessageBox' "$1" |
       { if [ -n "$allowed" ]; then grep -v -F "$allowed"; else cat; fi; } | grep -a .; then
    fail "the report log $1 shows a fault"
  fi
}

# Waits up to the seconds given (30 by default) for a process to end; false when it still runs.
wait_exit() {
  for _ in $(seq $((${2:-30} * 10))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# The game ------------------------------------------------------------------------------------

# The game's windows on the screen (the main window and the dialogs it opened).
game_windows() { x xdotool search --onlyvisible --classname "game.exe" | wc -l; }
# Waits up to a minute until the count of the game's windows compares with the number given (-gt,
# -le); false when it did not.
wait_windows() {
  local until=$((SECONDS + 60))
  while [ $SECONDS -lt $until ]; do
    [ "$(game_windows)" "$1" "$2" ] && return 0
    expect_game_running
    sleep 0.1
  done
  return 1
}

# How often the report log holds a line (a grep -E pattern of the whole line).
report_count() {
  local n
  n=$(grep -a -c -E "^$1"$'\r'"?\$" "$REPORT" 2>/dev/null)
  echo "${n:-0}"
}
# Waits until the report log holds a line (as report_count) more often than the count given;
# false after the seconds given.
wait_report() {
  local pattern=$1 until=$((SECONDS + $2)) before=${3:-0}
  while [ $SECONDS -lt $until ]; do
    [ "$(report_count "$pattern")" -gt "$before" ] && return 0
    expect_game_running
    sleep 0.1
  done
  return 1
}
# As wait_report, while the game's window (window) stays the focused one: the game runs its frames
# only while it is the active application, and a focus change that a loaded machine delivers late
# (the editor's, after it started a test play) takes the activation back after the game's window
# came. Only where the game shows no window of its own (a dialog) that the focus would leave.
wait_report_focused() {
  local pattern=$1 until=$((SECONDS + $2)) before=${3:-0}
  while [ $SECONDS -lt $until ]; do
    [ "$(report_count "$pattern")" -gt "$before" ] && return 0
    expect_game_running
    [ "$(x xdotool getwindowfocus)" = "$window" ] || focus "$window"
    sleep 0.1
  done
  return 1
}
# Fails when the game that start_game started has ended by itself: nothing it would show can come.
# What Wine wrote of the game's end then is kept as Wine_<name>.txt.
expect_game_running() {
  [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null && return 0
  pid=
  printf "the last lines of Wine's output:\n" >&2
  tail -n 10 "$WINE_OUTPUT" | sed 's/^/  /' >&2
  fail "the game ended by itself"
}

# Closes the game with Escape and waits for it; its report must show no fault (but the message box
# whose text is given, if any). Wine's server ends with SIGKILL a process that has not finished its
# exit a second after ExitProcess began (its sigkill timeout): on a loaded machine the game's
# orderly end was cut so twice under the load check (scripts/loadcheck). That end counts when the
# report log shows the game's devices released (the font lines of its release); any other status
# is an error.
close_game() {
  local window=$1 game=$2 name=$3 allowed=${4:-} status=0
  focus "$window"
  x xdotool key --window "$window" Escape
  wait_exit "$game" 60 || fail "$name: the game did not end on Escape"
  pid=
  wait "$game" || status=$?
  if [ $status = 137 ] && grep -a -q '^Font16 : ' "$REPORT"; then
    echo "$name: the game released its devices, and Wine cut its exit short (SIGKILL)"
    status=0
  fi
  [ $status = 0 ] || fail "$name: the game ended with an error ($status)"
  expect_no_faults "$REPORT" "$allowed"
  cp "$REPORT" "$OUT/Report_$name.txt"
}

# Starts the game in the project folder (arguments passed on: a stage file starts that stage) and
# waits for its first scene, the title or the stage, its window kept the focused one (the game
# waits for its first frame too until it is the active application); sets pid and window. How
# soon the first frame comes is a benchmark figure, not a test: on a machine busy with parallel
# builds and tests it takes minutes (Wine's start of the display devices alone).
start_game() {
  local name=$1; shift
  rm -f "$REPORT"
  window=
  WINE_OUTPUT="$OUT/Wine_$name.txt"
  wine game.exe "$@" >"$WINE_OUTPUT" 2>&1 </dev/null &
  pid=$!
  window=$(game_window 300) || fail "$name: no window"
  wait_report_focused "First frame.*" 300 || fail "$name: no first frame"
  local scene=title
  [ $# -gt 0 ] && scene=stage
  wait_report_focused "Scene : $scene" 120 || fail "the $scene scene did not come"
}

# How often the report log tells that the scene named (its name in the scene table) faded in.
scene_count() { report_count "Scene : $1"; }
# Waits until the scene has faded in more often than the count given; fails after two minutes.
wait_scene() { wait_report "Scene : $1" 120 "${2:-0}" || fail "the $1 scene did not come"; }
# Presses a key (see press) that leads to a scene, and waits until that scene has faded in.
press_into() {
  local key=$1 scene=$2 before
  before=$(scene_count "$scene")
  press "$key"
  wait_scene "$scene" "$before"
}
# A fingerprint of the game window's picture; empty when no picture could be taken (a screenshot
# fails now and then while a loaded machine redraws the window).
picture() {
  local pixels
  pixels=$(x import -window "$window" rgb:- | md5sum)
  [ "$pixels" = "$(md5sum </dev/null)" ] || echo "$pixels"
}

# Keys ------------------------------------------------------------------------------------------
# The game reads the keyboard once a frame, and a frame can take longer than any fixed press on a
# loaded machine: a key is held until the game's report log tells that the game read it down, then
# let go until it tells that the game read it up (the input report, VORNELDA_INPUT_REPORT: its
# "Keys" lines, and the menu cursor's "Cursor" and the map walker's "Walker" lines written in the
# frame that moved them). A press is thus read once, never missed; a direction held past the
# repeat delay of 18 frames (a loaded machine can be that slow to let go) moves twice, which the
# moves to a row or a cell below make up for.
export VORNELDA_INPUT_REPORT=1

# The lines of the report log.
report_lines() { local n; n=$(wc -l <"$REPORT" 2>/dev/null); echo "${n:-0}"; }
# The last line of the report log that begins with the text given, less the text.
report_last() { grep -a "^$1" "$REPORT" 2>/dev/null | tail -n 1 | tr -d '\r' | cut -c$((${#1} + 1))-; }
# The name of an X key in the report's "Keys" lines: the buttons of the fixed mapping (Z X C V A S
# D F for buttons 1 to 8), the pause key, the directions.
key_token() {
  case $1 in
    z) echo B1 ;; x) echo B2 ;; c) echo B3 ;; v) echo B4 ;; a) echo B5 ;; s) echo B6 ;; d) echo B7 ;; f) echo B8 ;;
    space) echo Space ;;
    Left|Right|Up|Down) echo "$1" ;;
    *) fail "the game reads no key $1" ;;
  esac
}
# Runs the command given until it succeeds, twenty times a second, the game's window kept the
# active one (the game runs its frames only while it is; looked at twice a second); false after
# the seconds given.
wait_game() {
  local until=$((SECONDS + $1)) n=0
  shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    if [ $((++n % 10)) = 0 ]; then
      expect_game_running
      [ "$(x xdotool getwindowfocus)" = "$window" ] || focus "$window"
    fi
    sleep 0.05
  done
}
# Follows the report log from the line after the one given as the game writes it, for the seconds
# given at most: true once a "Keys" line shows the key (its token) down, or with "up" once one does
# not; that line's number goes into KEYS_LINE. The log is followed (tail -f), not looked at now and then, so that a key is let go as soon
# as the game read it: a direction that the game still reads down 18 frames later moves again.
keys_follow() {
  local since=$1 token=$2 wanted=0 seconds=$4 fd follower line down status=1
  [ "$3" = down ] && wanted=1
  exec {fd}< <(exec timeout "$seconds" tail -n +"$((since + 1))" -f "$REPORT" 2>/dev/null)
  follower=$!
  KEYS_LINE=$since
  while IFS= read -r line <&"$fd"; do
    KEYS_LINE=$((KEYS_LINE + 1))
    [[ $line == "Keys :"* ]] || continue
    line=${line%$'\r'}
    down=0
    [[ "${line#Keys :} " == *" $token "* ]] && down=1
    [ $down = $wanted ] && { status=0; break; }
  done
  kill "$follower" 2>/dev/null
  exec {fd}<&-
  return $status
}
# Waits until keys_follow holds (the report log after the line given, the key, down or up), the
# game's window kept the active one; false after two minutes.
wait_keys_read() {
  local until=$((SECONDS + 120))
  until keys_follow "$1" "$2" "$3" 2; do
    [ $SECONDS -lt $until ] || return 1
    expect_game_running
    [ "$(x xdotool getwindowfocus)" = "$window" ] || focus "$window"
  done
}
# True when the game last read no key down.
keys_up() { [ "$(report_last 'Keys :')" = " none" ]; }
# Lets go of a key held down and waits until the game has read it up.
release() {
  local since
  since=$(report_lines)
  x xdotool keyup "$1"
  wait_keys_read "$since" "$(key_token "$1")" up || fail "the game did not read $1 let go in two minutes"
}
# Holds a key down until the game has read it (its effect is in the report log from that frame on,
# and the line that tells it in KEYS_LINE); a key that the game still reads down from before is
# first waited for to be read up.
key_down() {
  local key=$1 token since
  token=$(key_token "$key")
  wait_until 120 focused "$window" || fail "the game's window does not take the keyboard focus"
  if [[ " $(report_last 'Keys :') " == *" $token "* ]]; then
    wait_keys_read "$(report_lines)" "$token" up || fail "the game still reads $key down"
  fi
  since=$(report_lines)
  x xdotool keydown "$key"
  wait_keys_read "$since" "$token" down || { x xdotool keyup "$key"; fail "the game did not read $key in two minutes"; }
}
# Presses a key (an X key name) the number of times given: each press held until the game read it
# down, then let go until it read it up.
press() {
  local key=$1 times=${2:-1}
  for _ in $(seq "$times"); do
    key_down "$key"
    x xdotool keyup "$key"
    wait_keys_read "$KEYS_LINE" "$(key_token "$key")" up || fail "the game did not read $key let go in two minutes"
  done
}
# True when a command of the stage holds the game until button 1 and looks at the keys: of the
# report's lines "Stage : waiting for button 1" and "Stage : button 1 taken", the last is the first.
awaiting() {
  [ "$(grep -a -E '^Stage : (waiting for|button 1 taken)' "$REPORT" 2>/dev/null | tail -n 1 | tr -d '\r')" = \
    "Stage : waiting for button 1" ]
}
# Answers a command that holds the game (a message, a picture) with button 1 once the game waits
# for it, and waits until the game took it.
answer() {
  local taken
  wait_game 120 awaiting || fail "no command of the stage waits for button 1"
  taken=$(report_count "Stage : button 1 taken")
  press z
  wait_report "Stage : button 1 taken" 120 "$taken" || fail "the game did not take button 1"
}

# Steps the value open in the options to the one given, Up first, then Up or Down until the game's
# "Option" line shows it: a press that a loaded machine held past the key's repeat stepped twice.
# Fails after 16 presses.
option_value() {
  local want=$1 key=Up count now
  for _ in $(seq 16); do
    count=$(report_count "Option : .*")
    press $key
    wait_report "Option : .*" 120 "$count" || fail "the options stepped no value on $key"
    now=$(report_last 'Option : ')
    now=${now##* }
    [ "$now" = "$want" ] && return 0
    if [ "$now" -gt "$want" ]; then key=Down; else key=Up; fi
  done
  fail "the options' value did not come to $want (it is $now)"
}

# The menu cursor's level (1 for a menu, 2 for the window opened from it, ...) and row, as the
# game last told them.
cursor() { report_last 'Cursor : '; }
cursor_level() { local c; c=$(cursor); echo "${c%% *}"; }
# Waits until the menu cursor is as given ("2 1": the second level's second row); fails after two
# minutes with the text given.
wait_cursor() { wait_game 120 cursor_is "$1" || fail "$2 (the menu cursor is at '$(cursor)', not '$1')"; }
cursor_is() { [ "$(cursor)" = "$1" ]; }
cursor_level_is() { [ "$(cursor_level)" = "$1" ]; }
# Moves the menu cursor up or down onto the row given of the menu open now (its level stays): a
# press that a loaded machine turned into two is made up for by the next one. Fails after 16
# presses.
menu_row() {
  local row=$1 level now
  level=$(cursor_level)
  for _ in $(seq 16); do
    now=$(cursor)
    [ "${now%% *}" = "$level" ] || fail "the menu closed while its cursor was moved to row $row"
    [ "${now#* }" = "$row" ] && return 0
    if [ "${now#* }" -gt "$row" ]; then press Up; else press Down; fi
  done
  fail "the menu's cursor did not come to row $row"
}

# A screenshot of the game's window into the file.
shoot() { x import -window "$window" "$1"; }
# Takes screenshots into the file until the test given passes on it (a function of the file and
# the further arguments); false after the seconds given. The game's window is kept the active one.
shoot_until() {
  local file=$1 until=$((SECONDS + $2)) test=$3
  shift 3
  while [ $SECONDS -lt $until ]; do
    focus "$window"
    shoot "$file" && "$test" "$file" "$@" && return 0
    expect_game_running
    sleep 0.2
  done
  return 1
}
# The light pixels (all three channels above 200) of the screenshot's area: text on a dark or
# blue ground (the menus of the stage and the map stand where nothing else is light).
light_pixels() {
  convert "$1" -crop "$2" +repage -separate -evaluate-sequence min -threshold 78% -format '%[fx:round(mean*w*h)]' info:
}
# True when the screenshot shows a menu's text in its area (WxH+X+Y).
shows_menu() { [ "$(light_pixels "$1" "$2")" -ge 100 ]; }
# The world map's confirmation of a world, its two rows of text under the walker.
shows_confirmation() { shows_menu "$1" 200x32+220+260; }
# The map walker's cell, "x y", as the game last told it.
walker() { report_last 'Walker : '; }
# Walks the map's walker in a direction onto the cell that many cells away, a press a cell, each
# step read from the report log; a press that a loaded machine turned into two steps is walked
# back. Fails when the walker does not come there in twice as many presses and four.
walk() {
  local key=$1 cells=$2 x y tx ty back
  read -r x y <<<"$(walker)"
  [ -n "$y" ] || fail "the game told no walker's cell"
  tx=$x ty=$y
  case $key in
    Left) tx=$((x - cells)) back=Right ;; Right) tx=$((x + cells)) back=Left ;;
    Up) ty=$((y - cells)) back=Down ;; Down) ty=$((y + cells)) back=Up ;;
  esac
  for _ in $(seq $((cells * 2 + 4))); do
    read -r x y <<<"$(walker)"
    [ "$x $y" = "$tx $ty" ] && return 0
    case $key in
      Left|Up) [ $((x + y)) -gt $((tx + ty)) ] && press "$key" || press $back ;;
      Right|Down) [ $((x + y)) -lt $((tx + ty)) ] && press "$key" || press $back ;;
    esac
  done
  # The last press may be the one that came there.
  [ "$(walker)" = "$tx $ty" ] || fail "the walker did not come to $tx $ty from $(walker)"
}
# Walks the cells given in a direction onto a world, a press a cell: its confirmation opens as the
# walker steps onto it (the menu cursor's second level), and the file keeps the screenshot that
# shows it; false when the walker came there and no confirmation opened. The confirmation puts its
# cursor on its second row in its first frame, the first that draws it: the cursor's row is the
# confirmation's own once the screenshot shows it (a direction still held then may have moved it).
walk_onto_world() {
  local key=$1 cells=$2 file=$3
  [ "$(cursor_level)" = 1 ] || fail "the map shows a window before the walker walks"
  for _ in $(seq "$cells"); do
    [ "$(cursor_level)" = 1 ] || break
    press "$key"
  done
  wait_game 60 cursor_level_is 2 || return 1
  shoot_until "$file" 60 shows_confirmation
}
