#!/usr/bin/env bash
# The tour project (tools/samplegen/TourProject.h) played from the title with X key events, down
# every road of the game, each checked where it ends as a player sees it. Two parts, each a start
# of the game:
#   story   world 1's three areas, each area's picture on the screen in turn, then the map; Z on
#           the cleared world asks again; world 2's door leads on to area 3's picture, not area
#           2's, and its clear puts the walker on the road before world 3, worlds 1 and 2 drawn
#           cleared behind it (the saved slot says so too); world 3's cannon aims at the hero and
#           takes it three times: the miss menu (back to the map), the miss menu (a retry), the
#           game over; continue from the slot, the map as it was saved; Z on world 2, cleared and
#           not to be played again, opens nothing.
#   modes   free play of the trigger hall and of the command hall (its picture, its message
#           window, its slow explosion), each cleared; the challenge's course 1, each area's
#           picture, then the course list with course 1 cleared, its total, and course 2 opened;
#           the three areas in free play, then the title; the poison handed over by command (a
#           miss, and with free play's one life the game over); the broken files (the picture's
#           message and log line, then the stage's clear with the game still running).
# A part that fails is told with its reason and the other still runs; the run fails at its end
# when any part failed. Screenshots of each road's end stay in the part's folder under the output
# folder, each told with the seconds since its part began.
# Usage: tour_test.sh game.exe game_fixture.exe tour-folder output-folder [part...]
#   (the parts named alone: story, modes)
set -u
GAME=$1 FIXTURE=$2 TOUR=$3 TOP=$4
shift 4
PARTS=${*:-story modes}
OUT=$TOP
. "$(dirname "$0")/session.sh"
make_project "$FIXTURE" "$TOUR" "$GAME"
cd "$PROJECT" || fail "no project folder"
serve_fixture "$FIXTURE"

KEY='rgb(255,0,255)'                    # the transparent colour of every picture of the project
AREA_X=192 AREA_Y=64                    # where an area's picture shows (TourProject.h)
MAP_Y=224                               # the road's row on the screen: the walker stands at x 288

# The pixels of the screenshot's area (WxH+X+Y) that differ from the picture file.
misses() {
  convert "$1" -crop "$3" +repage "$OUT/crop.png" 2>/dev/null || { echo screenshot; return; }
  compare -metric AE -fuzz 2% "$OUT/crop.png" "$2" null: 2>&1
}
# True when the screenshot shows the picture file whole in its area (WxH+X+Y).
shows_picture() { [ "$(misses "$1" "$2" "$3")" = 0 ]; }
# True when the screenshot shows an area's picture (1 to 3) whole where the tour puts it.
shows_area() { shows_picture "$1" "bmp/picture/Area$2.bmp" "256x64+$AREA_X+$AREA_Y"; }
# True when the screenshot shows the part (WxH+X+Y) of a sheet drawn with the colour key at the
# place given: the sheet's part laid over the screenshot's changes no more than a fiftieth of its
# pixels (the colours that the palette animation cycles glint in some pictures). The parts cut
# from the sheets are kept for the next looks.
shows_sprite() {
  local file=$1 sheet=$2 part=$3 x=$4 y=$5 size=${3%%+*} sprite differ
  sprite="$OUT/sprite_$(basename "$sheet" .bmp)_$part.png"
  [ -f "$sprite" ] || convert "$sheet" -crop "$part" +repage -transparent "$KEY" "$sprite" || return 1
  convert "$file" -crop "$size+$x+$y" +repage -write "$OUT/under.png" "$sprite" -composite "$OUT/over.png" || return 1
  differ=$(compare -metric AE -fuzz 2% "$OUT/under.png" "$OUT/over.png" null: 2>&1)
  [[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -le $((${size%x*} * ${size#*x} / 50)) ]
}
# A world's event (its row of bmp\WorldEvent.bmp) drawn cleared, or not, in its cell on the map.
shows_world() {
  local file=$1 graphic=$2 column=$3 cleared=$4
  shows_sprite "$file" bmp/WorldEvent.bmp "32x32+$((cleared * 32))+$((graphic * 32))" $((column * 32)) $MAP_Y
}
# The menu a stage shows after a miss, two rows of text.
shows_miss_menu() { shows_menu "$1" 200x32+220+272; }
shows_game_over() { shows_sprite "$1" bmp/Word.bmp 144x32+0+96 248 224; }
shows_clear() { shows_sprite "$1" bmp/Word.bmp 128x32+0+64 256 192; }
# A frame of the explosion (a row of six 32x32 cells) in the middle of the screen.
shows_explosion() {
  local frame
  for frame in 0 1 2 3 4 5; do shows_sprite "$1" bmp/effect/Explosion.bmp "32x32+$((frame * 32))+0" 304 224 && return 0; done
  return 1
}
# Holds the key until the scene named has faded in (its line in the report log), then lets it go;
# fails after two minutes. The key held on stays one press for the next scene's menu; not so for a
# stage, whose first command may wait for button 1 at once (press_into lets go sooner).
hold_into() {
  local key=$1 scene=$2 before
  before=$(scene_count "$scene")
  key_down "$key"
  wait_report "Scene : $scene" 120 "$before" || { x xdotool keyup "$key"; fail "the $scene scene did not come"; }
  release "$key"
}

# Takes screenshots one after another (<name>_1.png, <name>_2.png, ...) until the report log holds
# the line given more often than the count given, or 120 s pass: a sight that lasts a few seconds
# (an effect) is caught however slow the looks at it are on a loaded machine, as they come after.
# A key held down to start the sight (given last) is let go after the first screenshot.
shoot_burst() {
  local name=$1 pattern=$2 before=$3 held=${4:-} n=0 until=$((SECONDS + 120))
  rm -f "$OUT/$name"_*.png
  while [ $SECONDS -lt $until ] && [ "$(report_count "$pattern")" -le "$before" ]; do
    n=$((n + 1))
    shoot "$OUT/${name}_$n.png"
    [ -z "$held" ] || { x xdotool keyup "$held"; held=; }
    expect_game_running
  done
  [ -z "$held" ] || x xdotool keyup "$held"
}
# True when a screenshot of the burst named passes the test given (a function of the file); the
# first that does is kept as <name>.png.
first_showing() {
  local name=$1 test=$2 n=1
  while [ -f "$OUT/${name}_$n.png" ]; do
    if "$test" "$OUT/${name}_$n.png"; then
      mv "$OUT/${name}_$n.png" "$OUT/$name.png"
      kept "$OUT/$name.png"
      return 0
    fi
    n=$((n + 1))
  done
  return 1
}

# Plays the areas of a chain from the first one, whose stage has started: each area's picture
# must come on the screen in turn (kept as <name><area>.png), and button 1 goes on once the picture
# waits for it. An area that does not follow is told at once by the scene that came instead.
play_chain() {
  local name=$1 left=$2 area since
  since=$(scene_count "$left")
  for area in 1 2 3; do
    local until=$((SECONDS + 120))
    while :; do
      focus "$window"
      shoot "$OUT/$name$area.png" && shows_area "$OUT/$name$area.png" $area && break
      [ "$(scene_count "$left")" -gt "$since" ] && fail "$name: the stage ended in the $left after area $((area - 1)): area $area did not follow"
      [ $SECONDS -lt $until ] || fail "$name: area $area's picture never showed"
      expect_game_running
      sleep 0.2
    done
    kept "$OUT/$name$area.png"
    answer
  done
}

# Tells a screenshot kept, with the seconds since the part began.
kept() { printf 'screenshot %s (%d s)\n' "$1" $((SECONDS - PART_START)); }

# Each road's part starts the game and runs in a subshell of its own, with its screenshots in its
# folder; a failure ends the part (and its game), and the run goes on with the next part.
failed=()
part() {
  local name=$1
  shift
  echo "== $name"
  PART_START=$SECONDS
  ( OUT="$TOP/$name"; mkdir -p "$OUT"; "$@" ) || failed+=("$name")
  echo "-- $name: $((SECONDS - PART_START)) s"
}

# Story ---------------------------------------------------------------------------------------
EVG_STAGE=0 EVG_CAVE=3                  # worlds 1 and 2's rows of bmp\WorldEvent.bmp
SLOT='user_data\story\Story01.dat'

# Walks the cells given in a direction onto a world, whose confirmation opens at once (kept as
# the file).
confirm_world() {
  walk_onto_world "$1" "$2" "$OUT/$4" || fail "$3: the world's confirmation did not open"
}
# ステージに挑む in the confirmation.
enter_world() {
  menu_row 0
  press_into z stage
}
# Waits for the miss that the cannon's aimed shot makes, after the count of misses given.
wait_miss() { wait_report "Stage : miss" 120 "$1" || fail "story: the aimed shot did not take the hero"; }
# From the road before world 3, the walker steps onto it and enters; the cannon's aimed shot takes
# the hero, and the miss menu comes (kept as miss_menu<n>.png, n given).
miss_in_world3() {
  local misses
  confirm_world Right 1 "world 3" "confirm3_$1.png"
  misses=$(report_count "Stage : miss")
  enter_world
  wait_miss "$misses"
  shoot_until "$OUT/miss_menu$1.png" 60 shows_miss_menu || fail "story: no miss menu after miss $1"
  kept "$OUT/miss_menu$1.png"
}

story() {
  local maps misses stages until
  start_game story
  hold_into z "world map"               # はじめから
  # World 1: the three areas, then the map; Z on the cleared world asks again.
  confirm_world Right 2 "world 1" confirm1.png
  maps=$(scene_count "world map")
  enter_world
  play_chain area "world map"
  wait_scene "world map" "$maps"
  photograph "$window" "$OUT/map_cleared.png"
  press z
  wait_cursor "2 1" "story: Z on the cleared world 1 did not ask again"
  shoot_until "$OUT/map_asks_again.png" 30 shows_confirmation || fail "story: Z on the cleared world 1 did not ask again"
  kept "$OUT/map_asks_again.png"
  press x                               # やっぱりやめる
  wait_cursor "1 0" "story: やっぱりやめる left the confirmation open"
  # World 2: its confirmation beside world 1 drawn cleared; the door leads on to area 3 (area 2's
  # picture never shows); the clear puts the walker on the road before world 3, both worlds drawn
  # cleared behind it, and the slot saves it there.
  confirm_world Right 2 "world 2" confirm2.png
  shows_world "$OUT/confirm2.png" $EVG_STAGE 7 1 || fail "story: world 1 is not drawn cleared beside world 2"
  maps=$(scene_count "world map")
  enter_world
  until=$((SECONDS + 120))
  while ! { shoot "$OUT/door.png" && shows_area "$OUT/door.png" 3; }; do
    shows_area "$OUT/door.png" 2 && fail "story: the door led to area 2"
    [ "$(scene_count "world map")" -gt "$maps" ] && fail "story: the door ended the world without area 3"
    [ $SECONDS -lt $until ] || fail "story: the door did not lead to area 3"
    expect_game_running
    focus "$window"
    sleep 0.2
  done
  kept "$OUT/door.png"
  hold_into z "world map"
  shoot_until "$OUT/map_warped.png" 30 shows_world $EVG_CAVE 6 1 ||
    fail "story: the walker is not on the road before world 3 with world 2 drawn cleared behind it"
  shows_world "$OUT/map_warped.png" $EVG_STAGE 4 1 || fail "story: world 1 is not drawn cleared after the warp"
  kept "$OUT/map_warped.png"
  hold_into x "world map menu"
  press z                               # セーブ
  wait_cursor "2 0" "story: セーブ opened no slot list on the first slot"
  press z                               # the first slot
  wait_cursor "3 1" "story: the first slot asked nothing"
  menu_row 0                            # セーブする
  press z
  wait_cursor "2 0" "story: the save's confirmation stayed"
  fixture_until "9 7 1 2" --slot "$SLOT" ||
    fail "story: the slot holds '$(fixture --slot "$SLOT")', not the walker at 9 7 with worlds 1 and 2 cleared"
  press x
  wait_cursor "1 0" "story: the slot list stayed"
  hold_into x "world map"
  # World 3: the aimed shot takes the hero three times: the miss menu, back to the map; the miss
  # menu again, a retry; then the game over, and the title.
  miss_in_world3 1
  menu_row 1                            # マップへ戻る
  hold_into z "world map"
  miss_in_world3 2
  misses=$(report_count "Stage : miss")
  menu_row 0                            # リトライ
  press z
  wait_miss "$misses"
  shoot_until "$OUT/game_over.png" 60 shows_game_over || fail "story: no game over after the last life"
  kept "$OUT/game_over.png"
  hold_into z title
  # Continue: the map as the slot saved it; world 2, cleared and not to be played again, opens
  # nothing on Z.
  menu_row 1                            # つづきから
  press z
  wait_cursor "2 0" "story: つづきから opened no slot list"
  hold_into z "world map"               # the first slot
  shoot_until "$OUT/map_continued.png" 30 shows_world $EVG_CAVE 6 1 || fail "story: the map did not come back as saved"
  kept "$OUT/map_continued.png"
  walk Left 3
  shoot_until "$OUT/map_world2.png" 30 shows_world $EVG_STAGE 7 1 || fail "story: the walker did not come back onto world 2"
  stages=$(scene_count stage)
  press z                               # read down and up: the frame that read it is over
  [ "$(cursor_level)" = 1 ] && [ "$(scene_count stage)" = "$stages" ] || fail "story: Z on the cleared world 2 asked to play it again"
  shoot "$OUT/map_world2_z.png"
  shows_confirmation "$OUT/map_world2_z.png" && fail "story: Z on the cleared world 2 asked to play it again"
  [ "$(scene_count stage)" = "$stages" ] || fail "story: Z on the cleared world 2 started its stage"
  kept "$OUT/map_world2_z.png"
  close_game "$window" $pid story
}

# Challenge and free play ------------------------------------------------------------------------
CHALLENGE='user_data\challenge\Challenge.dat'
# The message box the broken picture is told with (the report log is in Shift-JIS).
BROKEN_BOX=$(printf '%s' 'MessageBox [エラー] bmp\picture\Broken.bmp 読み込み失敗！' | iconv -f utf-8 -t cp932)

# From the title, free play of the stage file given, chosen in the file dialog the window thread
# opens; waits for the stage's play.
play_free() {
  local file=$1 shown plays
  menu_row 3                            # フリー
  shown=$(game_windows)
  plays=$(report_count "Stage : play")
  key_down z                            # held until the file dialog shows
  wait_windows -gt "$shown" || { x xdotool keyup z; fail "free: no file dialog"; }
  x xdotool keyup z
  x xdotool type --delay 50 "$file"
  x xdotool key Return
  wait_windows -le "$shown" || fail "free: the file dialog stayed"
  focus "$window"
  wait_report "Stage : play" 120 "$plays" || fail "free: $file did not start"
}
# From the stage-end screen of a stage that plays again after its clear: the pause menu's
# first entry leads to the title.
leave_to_title() {
  press space
  wait_cursor "1 1" "free: the pause key opened no pause menu"     # it opens on its second row
  menu_row 0                            # しゅうりょう
  hold_into z title
}
# Waits for the stage's clear after the count of clears given and its CLEAR！ banner (kept as
# <name>_clear.png).
expect_clear() {
  wait_report "Stage : cleared" 120 "$2" || fail "free: $1 was not cleared"
  shoot_until "$OUT/$1_clear.png" 30 shows_clear || fail "free: $1's clear shows no CLEAR！"
  kept "$OUT/$1_clear.png"
}

# The trigger hall clears itself once the flow of every trigger has run.
triggers() {
  local clears
  clears=$(report_count "Stage : cleared")
  play_free Triggers.stg4_616
  expect_clear triggers "$clears"
  leave_to_title
}
# The command hall: the elder's picture, its message window, the slow explosion, each holding the
# game until button 1 or its end; then the seal taken by command clears the stage.
commands() {
  local clears
  clears=$(report_count "Stage : cleared")
  play_free Commands.stg4_616
  shoot_until "$OUT/picture.png" 60 shows_picture bmp/picture/Elder.bmp 160x184+8+56 ||
    fail "free: the command hall's picture did not show"
  kept "$OUT/picture.png"
  answer
  shoot_until "$OUT/message.png" 60 shows_menu 300x48+170+216 || fail "free: the command hall's message did not show"
  kept "$OUT/message.png"
  wait_game 120 awaiting || fail "free: the command hall's message does not wait for button 1"
  key_down z                            # the message's end: the explosion starts at once
  shoot_burst effect "Stage : cleared" "$clears" z
  first_showing effect shows_explosion || fail "free: the command hall's slow explosion did not show"
  expect_clear commands "$clears"
  leave_to_title
}
# Course 1's three areas; then the course list marks course 1 cleared with the three areas'
# scores as its total, and lists course 2 below it, opened by the clear.
challenge() {
  local courses total=$((100 + 200 + 300))
  menu_row 2                            # チャレンジ
  hold_into z challenge
  courses=$(scene_count challenge)
  press_into z stage                    # course 1
  play_chain course challenge
  wait_scene challenge "$courses"
  shoot_until "$OUT/courses_cleared.png" 30 shows_sprite bmp/Accessory.bmp 32x32+96+0 256 160 ||
    fail "challenge: the course list does not mark course 1 cleared"
  kept "$OUT/courses_cleared.png"
  [ "$(light_pixels "$OUT/courses_cleared.png" 192x32+64+192)" -ge 100 ] || fail "challenge: course 2 is not listed"
  fixture_until "2 1:$total $total" --challenge "$CHALLENGE" ||
    fail "challenge: the record is '$(fixture --challenge "$CHALLENGE")', not course 1 cleared with $total and course 2 open"
  hold_into x title
}
# The three areas in free play, then the title.
free_chain() {
  local titles
  titles=$(scene_count title)
  play_free Chain-1.stg4_616
  play_chain free title
  wait_scene title "$titles"
}
# The poison handed over by command takes the hero's last HP: a miss (not a clear), and with the
# one life of free play the game is over.
poison() {
  local misses clears
  misses=$(report_count "Stage : miss")
  clears=$(report_count "Stage : cleared")
  play_free Poison.stg4_616
  until [ "$(report_count "Stage : miss")" -gt "$misses" ]; do
    [ "$(report_count "Stage : cleared")" = "$clears" ] || fail "poison: the poison taken by command cleared the stage"
    expect_game_running
    sleep 0.2
  done
  shoot_until "$OUT/game_over.png" 60 shows_game_over || fail "poison: no game over"
  kept "$OUT/game_over.png"
  hold_into z title
}
# The broken files: the sound that cannot be read plays nothing; the picture that cannot be read
# is told (its message box, answered, and its log line) and the stage goes on to its clear, the
# game still running.
broken() {
  local clears until=$((SECONDS + 60))
  clears=$(report_count "Stage : cleared")
  play_free Broken.stg4_616
  until [ "$(report_count "Stage : cleared")" -gt "$clears" ]; do
    kill -0 "$pid" 2>/dev/null || fail "broken: the game ended after the picture that cannot be read"
    [ $SECONDS -lt $until ] || fail "broken: the stage did not go on to its clear after the picture that cannot be read"
    sleep 0.2
  done
  grep -a -q -F "$BROKEN_BOX" "$REPORT" || fail "broken: the broken picture's message was not shown"
  shoot_until "$OUT/broken_clear.png" 30 shows_clear || fail "broken: the clear shows no CLEAR！"
  kept "$OUT/broken_clear.png"
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "broken: the game ended after the picture that cannot be read"
}

# The challenge and free play in one start of the game, the roads that end elsewhere last (the
# broken picture's box is answered through the report log).
modes() {
  export VORNELDA_BOX_ANSWER=yes
  start_game modes
  triggers
  commands
  challenge
  free_chain
  poison
  broken
  close_game "$window" $pid modes "$BROKEN_BOX"
}

for name in $PARTS; do part "$name" "$name"; done
[ ${#failed[@]} = 0 ] || { printf 'FAILED: the roads of %s\n' "${failed[*]}" >&2; exit 1; }
echo "screenshots in $TOP"
