#!/usr/bin/env bash
# A program's folders depend one way: each folder's files include, and its libraries link, only
# folders before it in the order given (lowest first), so that no folder reaches one that reaches
# it back.
# Usage: rooms_test.sh source-root program folder...  (e.g. editor controls shared palette flow project app)
set -u -o pipefail
ROOT=$1 PROGRAM=$2
shift 2
rooms=("$@")
# The folder whose CMakeLists.txt makes each library.
declare -A owner
for room in "${rooms[@]}"; do
  for lib in $(tr '\n' ' ' <"$ROOT/$PROGRAM/$room/CMakeLists.txt" | grep -oE 'add_library\( *[A-Za-z0-9_]+' | sed 's/.*( *//'); do
    owner[$lib]=$room
  done
done
status=0
for ((i = 0; i < ${#rooms[@]}; i++)); do
  room=${rooms[i]}
  links=$(tr '\n' ' ' <"$ROOT/$PROGRAM/$room/CMakeLists.txt" | grep -oE 'target_link_libraries\([^)]*\)' | tr '()' '  ')
  for ((j = i + 1; j < ${#rooms[@]}; j++)); do
    above=${rooms[j]}
    if grep -rnE "^ *# *include *\"$PROGRAM/$above/" "$ROOT/$PROGRAM/$room"; then
      echo "FAILED: $PROGRAM/$room includes $PROGRAM/$above, which comes after it" >&2
      status=1
    fi
    for lib in $links; do
      if [ "${owner[$lib]:-}" = "$above" ]; then
        echo "FAILED: $PROGRAM/$room links $lib of $PROGRAM/$above, which comes after it" >&2
        status=1
      fi
    done
  done
done
[ $status = 0 ] && echo "$PROGRAM: ${rooms[*]}, each including and linking only the ones before it"
exit $status
