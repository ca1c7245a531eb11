#!/usr/bin/env bash
# The game's modes played on the sample project with X key events, a program start for each part:
# a new story walks the world map, saves into the first slot from the world-map menu and enters
# the first world's stage; a second start continues from that slot on the map where it was saved
# (saved again into the second slot to compare); the challenge starts its first course; the
# options change the volume and the registration name through the name-entry dialog, and a
# restart keeps them. Screenshots of the map, the stage in play, the course list, the options and
# the name entry stay in the output folder.
# Every press waits for the game's picture to answer it, every scene switch for the scene's fade-in
# in the report log, and every saved file is read back until it holds what it should.
#
# The stage is left with Escape: a stage's clear by keys sent from outside is not repeatable, as
# the game's frames and the X events keep no common time (the clear, the results and the map with
# the next world open are tested in the game's own process).
# Usage: story_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
. "$(dirname "$0")/game_session.sh"

cd "$PROJECT" || fail "no project folder"
# What a run saved, read back through the game's own records.
read_back() { wine "$FIXTURE" "$@" 2>/dev/null </dev/null | tr -d '\r'; }
# Reads a file back until it gives the text expected; false after 10 s.
read_back_until() {
  local expected=$1; shift
  for _ in $(seq 20); do
    [ "$(read_back "$@")" = "$expected" ] && return 0
    sleep 0.5
  done
  return 1
}
# The game's windows on the screen (the main window and the dialogs it opened).
game_windows() { xdotool search --onlyvisible --classname "game.exe" 2>/dev/null | wc -l; }
# Waits up to 10 s until the count of the game's windows compares with the number given (-gt, -le).
wait_windows() {
  for _ in $(seq 100); do
    [ "$(game_windows)" "$1" "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# A new story: the map, walked along the road beside the first world, saved into the first slot.
start_game story
press_into z "world map"                # はじめから
photograph "$window" "$OUT/map.png"
press Right 2                           # (5, 10)
press_into x "world map menu"
press z                                 # セーブ: the slot list reads every slot file
press z                                 # the first slot
press Up                                # from やっぱりやめる to セーブする
press z
read_back_until "5 10" --slot 'user_data\story\Story01.dat' ||
  fail "story: the first slot holds the map position '$(read_back --slot 'user_data\story\Story01.dat')', not 5 10"
press x                                 # the slot list, then the menu
press_into x "world map"                # back to the map
press Right                             # onto the first world: its confirmation opens
press Up                                # ステージに挑む
press_into z stage
photograph "$window" "$OUT/world1.png"
# In play (once the stage's clock at the top has started to count, after the start banner): the
# hero walks right toward the first coins and throws a fireball; the picture keeps the hero in
# play among the items (how far it got in 1.5 s, and whether the fireball is still on the screen,
# depends on how fast the machine draws).
clock() { import -window "$window" -crop 120x40+260+20 +repage rgb:- 2>/dev/null | md5sum; }
stopped=$(clock)
for _ in $(seq 300); do [ "$(clock)" != "$stopped" ] && break; sleep 0.2; done
[ "$(clock)" != "$stopped" ] || fail "story: the stage's clock never started"
xdotool keydown Right
sleep 1.5
xdotool keydown x sleep 0.3 keyup x
sleep 0.2
photograph "$window" "$OUT/stage_play.png"
xdotool keyup Right
close_game "$window" $pid story

# Continue: the slot list's first slot, the map where it was saved; saved again to compare.
start_game continue
press Down                              # つづきから
press z
press_into z "world map"                # the first slot
photograph "$window" "$OUT/map_continued.png"
press_into x "world map menu"
press z
press Down                              # the second slot
press z
press Up
press z
read_back_until "5 10" --slot 'user_data\story\Story02.dat' || fail "continue: the map is not where it was saved"
close_game "$window" $pid continue

# The challenge: the course list, then its first course.
start_game challenge
press Down 2                            # チャレンジ
press_into z challenge
photograph "$window" "$OUT/challenge.png"
press_into z stage
photograph "$window" "$OUT/course1.png"
close_game "$window" $pid challenge

# The options: the volume up by one, a registration name through the name-entry dialog.
start_game options
press Down 5                            # オプション
press_into z options
photograph "$window" "$OUT/options.png"
press Down 2                            # 効果音
press z
press Up
press z
press Down 2                            # 登録名
# A short press: the dialog's edit would take a held key's repeats as letters.
shown=$(game_windows)
xdotool keydown z sleep 0.3 keyup z
wait_windows -gt "$shown" || fail "options: no name-entry dialog"
photograph "$window" "$OUT/name_entry.png" screen
xdotool type --delay 100 "ABC"
xdotool key Return
wait_windows -le "$shown" || fail "options: the name-entry dialog stayed"
xdotool windowfocus --sync "$window" 2>/dev/null    # the dialog gone, the game takes the keys again
press_into x title                      # leaving saves the options
read_back_until "0 1 8 0 ABC" --option 'user_data\Option.dat' ||
  fail "options: saved as '$(read_back --option 'user_data\Option.dat')'"
close_game "$window" $pid options

# A restart: the options hold what was saved (leaving them saves what the game read).
start_game restart
press Down 5
press_into z options
photograph "$window" "$OUT/options_restart.png"
press_into x title
read_back_until "0 1 8 0 ABC" --option 'user_data\Option.dat' ||
  fail "restart: the options came back as '$(read_back --option 'user_data\Option.dat')'"
close_game "$window" $pid restart
echo "screenshots in $OUT"
