#!/usr/bin/env bash
# scripts/sequences starts each of its test programs under Wine with the settings that ctest gives
# a test program (own_session.sh --test-program): its windows unmanaged and Direct3D drawing on
# the program's own thread (windows_for_display and drawing_for_tests of scripts/env.sh), each
# set before the program starts. Wine's own drawing thread held the game's sequences to a few
# frames a second on one processor.
# Usage: sequences_settings_test.sh source-root
set -u -o pipefail
script=$1/scripts/sequences
status=0
programs=0
# Each program is named once as a variable (editor="$BUILD_DIR/.../editor_sequences.exe") and
# started as wine "$editor".
while read -r var program; do
  programs=$((programs + 1))
  start=$(grep -nE "wine \"\\\$$var\"" "$script" | head -n 1 | cut -d: -f1)
  if [ -z "$start" ]; then
    echo "FAILED: $program is named but never started in scripts/sequences" >&2
    status=1
    continue
  fi
  for setting in windows_for_display drawing_for_tests; do
    line=$(grep -nE "^ *$setting( [^ ]+)* $program( |$)" "$script" | head -n 1 | cut -d: -f1)
    if [ -z "$line" ] || [ "$line" -gt "$start" ]; then
      echo "FAILED: scripts/sequences starts $program without $setting before it (as ctest sets it)" >&2
      status=1
    fi
  done
done < <(sed -nE 's/^ *([a-z_]+)="\$BUILD_DIR\/[^"]*\/([^/"]+\.exe)"$/\1 \2/p' "$script")
if [ $programs -lt 2 ]; then
  echo "FAILED: scripts/sequences names $programs test programs; the editor's and the game's were expected" >&2
  status=1
fi
exit $status
