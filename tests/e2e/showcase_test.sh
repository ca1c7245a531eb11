#!/usr/bin/env bash
# The sample cave's entrance hall played with X key events, started from the command line: the
# hero runs right into the signpost, whose message window holds the game beside the elder's
# picture (kept as message.png); button 1 lets the game go on; the hero runs into the switch, the
# iron gate goes (gate.png) and the door puts the hero into the cave behind the hall's end wall
# (cave.png). The message window's place and the picture's are checked on the screenshot, each
# step is waited for on the game's picture, and the run must end cleanly.
# Where things stand on the screen comes from the sample's map: the stage is as high as the
# screen, and the view stays at the stage's left edge until the hero passes the screen's middle.
# Usage: showcase_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
. "$(dirname "$0")/session.sh"
make_project "$FIXTURE" "$SAMPLE" "$GAME"

SIGN_X=192 SIGN_Y=352                   # the signpost, cell (6, 11) of the hall
PICTURE_X=8 PICTURE_Y=56                # screen cell (0, 1) and 8, 24 pixels, as the picture command says
GATE_BLUE='rgb(40,64,168)'              # the iron gate's plates; nothing else of the hall has it

cd "$PROJECT" || fail "no project folder"

# The share of the pixels of an area (WxH+X+Y) of a screenshot whose three channels are all light:
# the message window's frame.
light_share() {
  convert "$1" -crop "$2" +repage -separate -evaluate-sequence min -threshold 86% -format '%[fx:mean]' info:
}
# The pixels of the screenshot where the picture should stand that differ from the picture's file.
picture_misses() {
  convert "$1" -crop "160x184+$PICTURE_X+$PICTURE_Y" +repage "$OUT/picture_area.png"
  compare -metric AE -fuzz 2% "$OUT/picture_area.png" 'bmp/picture/Elder.bmp' null: 2>&1
}
# The message window's bottom edge: 8 pixels above the signpost, as its command says, a light line
# across the signpost's middle.
window_bottom() { echo $((SIGN_Y - 8 - 1)); }
window_shown() {
  [ "$(light_share "$1" "200x1+$((SIGN_X + 16 - 100))+$(window_bottom)")" = 1 ]
}

start_game hall 'data\stg4\Stage2.stg4'
key_down Right

# The signpost talks: the window and the picture stay while the game waits for button 1.
shoot_until "$OUT/message.png" 120 window_shown || fail "the signpost's message window did not come"
printf 'screenshot %s\n' "$OUT/message.png"
# Centred over the signpost: the light run of its bottom edge is as long on both sides.
read -r left right < <(convert "$OUT/message.png" -crop "640x1+0+$(window_bottom)" +repage txt:- |
  awk -F'[,:() ]+' -v mid=$((SIGN_X + 16)) 'NR > 1 { light[$1] = ($3 > 220 && $4 > 220 && $5 > 220) }
    END { l = mid; while (light[l - 1]) l--; r = mid; while (light[r + 1]) r++; print l, r }')
[ $(((left + right) / 2 - (SIGN_X + 16))) -ge -1 ] && [ $(((left + right) / 2 - (SIGN_X + 16))) -le 1 ] ||
  fail "the message window spans $left to $right, not centred over the signpost at $((SIGN_X + 16))"
[ "$(light_share "$OUT/message.png" "$((right - left - 8))x8+$((left + 4))+$((SIGN_Y - 8))")" = 0 ] ||
  fail "the message window reaches below its bottom edge"
misses=$(picture_misses "$OUT/message.png")
[ "$misses" = 0 ] || fail "the elder's picture is not whole at ($PICTURE_X, $PICTURE_Y): $misses pixels differ"

[ "$(count_colour "$OUT/message.png" "$GATE_BLUE")" -ge 1500 ] || fail "the iron gate does not stand"

# Button 1 closes the window once the message waits for it. The hero stops there: the steps below
# take him on to the switch, so that every picture on his way from there is taken (a run held on
# while a loaded machine takes the screenshots could carry him past the gate's place before any of
# them).
release Right
answer
no_window_shown() { ! window_shown "$1"; }
shoot_until "$OUT/after_message.png" 120 no_window_shown || fail "button 1 did not close the message window"

# The door, against the hall's end wall, puts the hero into the cave: the wall, as high as the
# hall, then stands left of the screen's middle, where the hero is. Down a column of it every cell
# shows the ceiling's stone: the columns of the left half whose pixel in the middle row of each
# cell, from the ceiling's second row down to the floor, is the same.
wall_left_of_hero() {
  local rows=() y
  for y in $(seq 48 32 368); do rows+=( \( -clone 0 -crop "320x1+0+$y" +repage \) ); done
  [ "$(convert "$1" "${rows[@]}" -delete 0 -append txt:- |
       awk -F'[,:() ]+' 'NR > 1 { if (!($1 in first)) first[$1] = $6; else if ($6 != first[$1]) odd[$1] = 1 }
                         END { n = 0; for (x in first) n += !(x in odd); print n }')" -ge 64 ]
}
# The hero runs on in steps of half a second, so that he stops soon after the door (the cave's
# first slime is near): he runs into the switch, the gate leaves the screen (blinking or gone;
# gate.png) while the hero is still in the hall, which it can only leave through the gate's place;
# then the door takes him. A loaded machine runs fewer frames in each step.
gate_seen=0 start=$SECONDS
while [ $((SECONDS - start)) -lt 600 ]; do
  key_down Right
  sleep 0.5
  release Right
  shoot "$OUT/cave.png" || continue
  wall_left_of_hero "$OUT/cave.png" && break
  if [ $gate_seen = 0 ] && [ "$(count_colour "$OUT/cave.png" "$GATE_BLUE")" -lt 100 ]; then
    cp "$OUT/cave.png" "$OUT/gate.png"
    gate_seen=1
    printf 'screenshot %s\n' "$OUT/gate.png"
  fi
done
wall_left_of_hero "$OUT/cave.png" || fail "the door did not take the hero into the cave"
[ $gate_seen = 1 ] || fail "the hero reached the cave, but no picture of the hall showed the gate gone"
printf 'screenshot %s\n' "$OUT/cave.png"
close_game "$window" $pid hall
echo "screenshots in $OUT"
