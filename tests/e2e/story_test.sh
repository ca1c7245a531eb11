#!/usr/bin/env bash
# The game's modes played on the sample project with X key events, a program start for each part:
# a new story walks the world map to the first world and clears its stage with the keys a player
# presses (running right, jumping and throwing fireballs in a steady rhythm), registers the result
# in the rankings under a name typed into the name entry, comes back to the map with the next
# world open and saves into the first slot; a second start continues from that slot on the map
# as it was saved (saved again into the second slot to compare) and enters the world the clear
# opened; the challenge starts its first course; the options change the volume and the
# registration name through the name-entry dialog, and a restart keeps them. Screenshots of each
# step stay in the output folder, and pictures of the stage's play, on which the hero, an enemy,
# a fireball and a coin must be found.
# Every press is held until the game read it and let go until it read that (the input report in
# the report log), and each is followed by a wait for its line there: a scene, a turn of the stage
# (its play, clear, results and rankings), a menu cursor's row, a walker's cell; every saved file
# is read back until it holds what it should. The game's frames and the X events keep no
# common time: the stage's winning keys are sent at the frame rate its banners showed, and the
# sample's first stage is cleared also when the keys reach the game at half or one and a half of
# that pace and each press a few frames early or late (the sample's own tests play that, frame by
# frame).
# Usage: story_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
. "$(dirname "$0")/session.sh"
make_project "$FIXTURE" "$SAMPLE" "$GAME"
mkdir -p "$OUT/play"
cd "$PROJECT" || fail "no project folder"
serve_fixture "$FIXTURE"

# Opens the name-entry dialog with the key given, photographs it, types the name and confirms it
# with Enter. Button 1 (Z) is let go as soon as the game read it, before the dialog comes: held
# until the dialog showed, on a loaded machine it reached the dialog's edit (the name was saved as
# "zzz"). F3, which the game reads from the keyboard itself (no "Keys" line tells it) and which
# types nothing, is held until the dialog shows.
enter_name() {
  local key=$1 name=$2 file=$3 shown
  shown=$(game_windows)
  wait_until 120 focused "$window" || fail "the game's window does not take the keyboard focus"
  if [ "$key" = z ]; then
    key_down z
    x xdotool keyup z
  else
    x xdotool keydown "$key"
  fi
  wait_windows -gt "$shown" || { x xdotool keyup "$key"; fail "no name-entry dialog"; }
  [ "$key" = z ] || x xdotool keyup "$key"
  photograph "$window" "$file" screen
  x xdotool type --delay 100 "$name"
  x xdotool key Return
  wait_windows -le "$shown" || fail "the name-entry dialog stayed"
  focus "$window"                       # the dialog gone, the game takes the keys again
}

# Seconds since the epoch, to a hundredth.
now() { date +%s.%N | cut -c1-13; }
# The winning keys of the first stage, as the sample's tests play them in the game's frames: the
# right arrow held, Z held for 20 frames of every 40 and X tapped for 3 frames every 20, sent at the
# frame rate given. One xdotool process keys two beats at a time, so that starting processes does
# not break the rhythm; it runs until it is ended, and then lets go of the keys it holds.
rhythm() {
  local child= tap rest beat
  trap 'kill $child 2>/dev/null; x xdotool keyup z keyup x keyup Right; exit 0' TERM
  read -r tap rest < <(awk -v fps="$1" 'BEGIN { printf "%.3f %.3f\n", 3 / fps, 17 / fps }')
  beat="keydown z keydown x sleep $tap keyup x sleep $rest keyup z keydown x sleep $tap keyup x sleep $rest"
  xdotool keydown Right 2>/dev/null
  while :; do
    xdotool $beat $beat 2>/dev/null & child=$!
    wait $child
  done
}
# Photographs the game's window into play/ every half second, 120 pictures at most, beside the
# keys and the waits on the report log, until it is ended.
photograph_play() {
  local n
  for n in $(seq -w 120); do
    x import -window "$window" "$OUT/play/$n.png"
    sleep 0.5
  done
}
# Enters the stage with Z (from a confirmation) and plays it in the rhythm until its clear, and
# fails when it was neither cleared nor lost in 5 minutes. The game's frames come as fast as the
# machine draws them, so the rhythm is sent at the frame rate the stage's banners showed: the two
# banners take 160 frames from the stage's fade-in to its play. A lost life (the miss menu comes)
# is played again from its first item, twice at most. The first attempt is photographed meanwhile (photograph_play); the keys are stopped as
# soon as the report log tells the end of the attempt, since button 1 leaves the stage-end screen.
clear_stage() {
  local attempt plays misses clears faded played fps=60 beat_pid camera_pid= until
  for attempt in 1 2 3; do
    plays=$(report_count "Stage : play")
    misses=$(report_count "Stage : miss")
    clears=$(report_count "Stage : cleared")
    if [ "$attempt" = 1 ]; then
      # Z held until the stage has faded in: then the banners start.
      faded=$(scene_count stage)
      key_down z
      wait_report "Scene : stage" 120 "$faded" || fail "the stage did not fade in"
      faded=$(now)
      x xdotool keyup z
      wait_report "Stage : play" 120 "$plays" || fail "the stage never started"
      played=$(now)
      fps=$(awk -v t="$(awk -v a="$faded" -v b="$played" 'BEGIN { print b - a }')" \
            'BEGIN { f = t > 0 ? 160 / t : 60; if (f > 60) f = 60; if (f < 5) f = 5; printf "%.1f", f }')
      echo "the banners showed $fps frames a second"
    else
      press z                           # the miss menu's first item plays the stage again
      wait_report "Stage : play" 120 "$plays" || fail "the stage did not start again"
    fi
    focus "$window"
    rhythm "$fps" & beat_pid=$!
    [ "$attempt" = 1 ] && { photograph_play & camera_pid=$!; }
    until=$((SECONDS + 300))
    while [ $SECONDS -lt $until ]; do
      [ "$(report_count "Stage : cleared")" -gt "$clears" ] && break
      [ "$(report_count "Stage : miss")" -gt "$misses" ] && break
      expect_game_running
      sleep 0.1
    done
    kill "$beat_pid" $camera_pid 2>/dev/null
    wait "$beat_pid" $camera_pid 2>/dev/null
    camera_pid=
    # The next press (the rankings', the miss menu's) counts only once the rhythm's keys are read up.
    wait_game 120 keys_up || fail "the game still reads the rhythm's keys down"
    if [ "$(report_count "Stage : cleared")" -gt "$clears" ]; then
      echo "the stage was cleared in attempt $attempt"
      return 0
    fi
    [ "$(report_count "Stage : miss")" -gt "$misses" ] || fail "the stage was neither cleared nor lost in 5 minutes"
    echo "attempt $attempt lost a life; the miss menu plays the stage again"
  done
  fail "the stage was lost three times"
}

# What the pictures of the play must show, each a part of one of the sample's sheets with the size
# of its cells: the hero, the first stage's enemies (slime, mushroom, bat), the hero's fireball, a
# coin. A frame is found where most of its pixels stand on the picture, as drawn or mirrored.
SPRITES=(
  "hero bmp/Character1.bmp 320x32+0+32 32 32"
  "enemy bmp/Character1.bmp 320x96+0+64 32 32"
  "shot bmp/Shot.bmp 32x16+0+16 16 16"
  "item bmp/Item.bmp 64x32+0+32 32 32"
)
# Looks for the sprites on the pictures of the play and keeps the picture that shows most of them
# as combat.png and, for each sprite, the first picture that shows it as stage_<sprite>.png; fails
# when a sprite was on none of them.
expect_combat_pictures() {
  local pictures=( "$OUT"/play/*.png ) kind sheet part width height place i best= most=-1 count
  local -A shows=()
  [ ${#pictures[@]} -gt 1 ] || fail "the play was not photographed"
  for i in "${pictures[@]}"; do convert "$i" "ppm:${i%.png}.ppm" || fail "$i cannot be read"; done
  for i in "${SPRITES[@]}"; do
    read -r kind sheet part width height <<<"$i"
    convert "$sheet" -crop "$part" +repage "ppm:$OUT/play/$kind.ppm" || fail "no sheet $sheet"
    i=0
    while read -r place; do
      [ "$place" = - ] || shows[${pictures[i]}]+=" $kind"
      i=$((i + 1))
    done < <(fixture --find "$OUT/play/$kind.ppm" "$width" "$height" "${pictures[@]/%.png/.ppm}")
    [ "$i" = ${#pictures[@]} ] || fail "the $kind could not be looked for on the pictures"
  done
  rm -f "$OUT"/play/*.ppm
  for i in "${pictures[@]}"; do
    count=$(wc -w <<<"${shows[$i]:-}")
    [ "$count" -gt "$most" ] && { most=$count best=$i; }
  done
  cp "$best" "$OUT/combat.png"
  printf 'screenshot %s (%s):%s\n' "$OUT/combat.png" "$(basename "$best")" "${shows[$best]:-}"
  for i in "${SPRITES[@]}"; do
    kind=${i%% *}
    for place in "${pictures[@]}"; do
      [[ " ${shows[$place]:-} " == *" $kind "* ]] && { cp "$place" "$OUT/stage_$kind.png"; break; }
    done
    [ -f "$OUT/stage_$kind.png" ] || fail "no picture of the play shows the $kind"
    printf 'screenshot %s (%s)\n' "$OUT/stage_$kind.png" "$(basename "$place")"
  done
}

# A new story: the map, the first world, its stage cleared and ranked; back on the map, saved into
# the first slot.
start_game story
press_into z "world map"                # はじめから
photograph "$window" "$OUT/map.png"
walk_onto_world Right 3 "$OUT/confirm1.png" || fail "story: the first world's confirmation did not open"
menu_row 0                              # ステージに挑む
clear_stage
wait_report "Stage : results" 120 || fail "story: no results after the clear"
photograph "$window" "$OUT/results.png"
enter_name F3 VOX "$OUT/ranking_entry.png"
wait_report "Stage : rankings" 60 || fail "story: no rankings after the name entry"
photograph "$window" "$OUT/rankings.png"
ranking='user_data\story\Stage1.rkg'
fixture --ranking "$ranking" | grep -q '^VOX [0-9]' || fail "story: the score ranking's first place is '$(fixture --ranking "$ranking")'"
press z                                 # the rankings end: the stage-end screen again
press_into z "world map"
photograph "$window" "$OUT/map_cleared.png"
press_into x "world map menu"
press z                                 # セーブ: the slot list reads every slot file
wait_cursor "2 0" "story: セーブ opened no slot list on the first slot"
press z                                 # the first slot
wait_cursor "3 1" "story: the first slot asked nothing"
menu_row 0                              # from やっぱりやめる to セーブする
press z
wait_cursor "2 0" "story: the save's confirmation stayed"
fixture_until "6 10 1" --slot 'user_data\story\Story01.dat' ||
  fail "story: the first slot holds '$(fixture --slot 'user_data\story\Story01.dat')', not the first world cleared at 6 10"
close_game "$window" $pid story
expect_combat_pictures

# Continue: the slot list's first slot, the map as it was saved (saved again into the second slot
# to compare); the second world, which the clear opened, is entered.
start_game continue
menu_row 1                              # つづきから
press z
wait_cursor "2 0" "continue: no slot list on its first slot"
press_into z "world map"                # the first slot
photograph "$window" "$OUT/map_continued.png"
press_into x "world map menu"
press z
wait_cursor "2 0" "continue: セーブ opened no slot list on the first slot"
menu_row 1                              # the second slot
press z
wait_cursor "3 1" "continue: the second slot asked nothing"
menu_row 0
press z
wait_cursor "2 1" "continue: the save's confirmation stayed"
fixture_until "6 10 1" --slot 'user_data\story\Story02.dat' || fail "continue: the map is not as it was saved"
press x                                 # the slot list, then the menu
wait_cursor "1 0" "continue: the slot list stayed"
press_into x "world map"
walk_onto_world Up 4 "$OUT/confirm2.png" || fail "continue: the second world's confirmation did not open"
menu_row 0                              # ステージに挑む
press_into z stage
wait_report "Stage : play" 120 || fail "continue: the second world's stage never started"
photograph "$window" "$OUT/world2.png"
close_game "$window" $pid continue

# The challenge: the course list, then its first course.
start_game challenge
menu_row 2                              # チャレンジ
press_into z challenge
photograph "$window" "$OUT/challenge.png"
press_into z stage
photograph "$window" "$OUT/course1.png"
close_game "$window" $pid challenge

# The options: the volume up by one, a registration name through the name-entry dialog.
start_game options
menu_row 5                              # オプション
press_into z options
photograph "$window" "$OUT/options.png"
menu_row 2                              # 効果音
press z
wait_cursor "2 2" "options: 効果音 took no value"
option_value 8
press z
wait_cursor "1 2" "options: 効果音 kept its value open"
menu_row 4                              # 登録名
enter_name z ABC "$OUT/name_entry.png"
press_into x title                      # leaving saves the options
fixture_until "0 1 8 0 ABC" --option 'user_data\Option.dat' ||
  fail "options: saved as '$(fixture --option 'user_data\Option.dat')'"
close_game "$window" $pid options

# A restart: the options hold what was saved (leaving them saves what the game read).
start_game restart
menu_row 5                              # オプション
press_into z options
photograph "$window" "$OUT/options_restart.png"
press_into x title
fixture_until "0 1 8 0 ABC" --option 'user_data\Option.dat' ||
  fail "restart: the options came back as '$(fixture --option 'user_data\Option.dat')'"
close_game "$window" $pid restart
echo "screenshots in $OUT"
