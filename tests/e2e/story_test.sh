#!/usr/bin/env bash
# The game's modes played on the sample project with X key events, a program start for each part:
# a new story walks the world map, saves into the first slot from the world-map menu and enters
# the first world's stage; a second start continues from that slot on the map where it was saved
# (saved again into the second slot to compare); the challenge starts its first course; the
# options change the volume and the registration name through the name-entry dialog, and a
# restart keeps them. Screenshots of the map, the course list, the options and the name entry
# stay in the output folder.
#
# Clearing the first stage (and with it the results window, the ranking entry at the stage end
# and the map with the second world open) needs the play engine's stage clear; until it is there,
# the story part leaves the stage with Escape.
# Usage: story_test.sh game.exe game_fixture.exe sample-folder output-folder
set -u
GAME=$1 FIXTURE=$2 SAMPLE=$3 OUT=$4
. "$(dirname "$0")/game_session.sh"

cd "$PROJECT" || fail "no project folder"
# What a run saved, read back through the game's own records.
read_back() { wine "$FIXTURE" "$@" 2>/dev/null </dev/null | tr -d '\r'; }
SCENE_SWITCH=5                          # a fade out and a fade in, with room for a busy machine

# A new story: the map, walked along the road beside the first world, saved into the first slot.
start_game story
sleep 1.5
press z                                 # はじめから
sleep $SCENE_SWITCH
photograph "$window" "$OUT/map.png"
press Right 2                           # (5, 10)
press x                                 # the world-map menu
sleep $SCENE_SWITCH
press z                                 # セーブ: the slot list reads every slot file
sleep 1.5
press z                                 # the first slot
press Up                                # from やっぱりやめる to セーブする
press z
slot=$(read_back --slot 'user_data\story\Story01.dat')
[ "$slot" = "5 10" ] || fail "story: the first slot holds the map position '$slot', not 5 10"
press x                                 # the slot list, then the menu
press x                                 # back to the map
sleep $SCENE_SWITCH
press Right                             # onto the first world: its confirmation opens
press Up                                # ステージに挑む
press z
sleep 5
photograph "$window" "$OUT/world1.png"
close_game "$window" $pid story

# Continue: the slot list's first slot, the map where it was saved; saved again to compare.
start_game continue
sleep 1.5
press Down                              # つづきから
press z
sleep 1.5
press z                                 # the first slot
sleep $SCENE_SWITCH
photograph "$window" "$OUT/map_continued.png"
press x
sleep $SCENE_SWITCH
press z
sleep 1.5
press Down                              # the second slot
press z
press Up
press z
[ "$(read_back --slot 'user_data\story\Story02.dat')" = "5 10" ] || fail "continue: the map is not where it was saved"
close_game "$window" $pid continue

# The challenge: the course list, then its first course.
start_game challenge
sleep 1.5
press Down 2                            # チャレンジ
press z
sleep $SCENE_SWITCH
photograph "$window" "$OUT/challenge.png"
press z
sleep 5
photograph "$window" "$OUT/course1.png"
close_game "$window" $pid challenge

# The options: the volume up by one, a registration name through the name-entry dialog.
start_game options
sleep 1.5
press Down 5                            # オプション
press z
sleep $SCENE_SWITCH
photograph "$window" "$OUT/options.png"
press Down 2                            # 効果音
press z
press Up
press z
press Down 2                            # 登録名
# A short press: the dialog's edit would take a held key's repeats as letters.
xdotool keydown z sleep 0.3 keyup z
sleep 2
photograph "$window" "$OUT/name_entry.png" screen
xdotool type --delay 100 "ABC"
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null    # the dialog gone, the game takes the keys again
press x                                 # leaving saves the options
sleep $SCENE_SWITCH
options=$(read_back --option 'user_data\Option.dat')
[ "$options" = "0 1 8 0 ABC" ] || fail "options: saved as '$options'"
close_game "$window" $pid options

# A restart: the options hold what was saved (leaving them saves what the game read).
start_game restart
sleep 1.5
press Down 5
press z
sleep $SCENE_SWITCH
photograph "$window" "$OUT/options_restart.png"
press x
sleep $SCENE_SWITCH
options=$(read_back --option 'user_data\Option.dat')
[ "$options" = "0 1 8 0 ABC" ] || fail "restart: the options came back as '$options'"
close_game "$window" $pid restart
echo "screenshots in $OUT"
