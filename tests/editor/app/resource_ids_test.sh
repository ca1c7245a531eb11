#!/usr/bin/env bash
# No two resources of one kind share an id among the compiled resource files of a program: the
# linker keeps only one of them, whichever it meets first, and warns at most.
# Usage: resource_ids_test.sh windres object-file...  (only the compiled resources, *.res, are read)
set -u -o pipefail
WINDRES=$1
shift
# CMake hands the object files over as one list argument, separated by semicolons.
objects=$(printf '%s\n' "$@" | tr ';' '\n')
listing=$(for object in $objects; do
  case $object in
    *.res)
      "$WINDRES" -J coff -i "$object" -O rc 2>/dev/null |
        awk -v file="$(basename "$object")" '
          /Type: / { type = $0; sub(/.*Type: /, "", type) }
          /Name: / { name = $0; sub(/.*Name: /, "", name); sub(/\.? *\*\/.*/, "", name); print type "|" name "|" file }' ||
        { echo "FAILED: $object could not be read" >&2; exit 1; } ;;
  esac
done) || exit 1
[ -n "$listing" ] || { echo "FAILED: no resources found" >&2; exit 1; }
duplicates=$(printf '%s\n' "$listing" | awk -F'|' '{ key = $1 " " $2; seen[key] = seen[key] " " $3; count[key]++ }
  END { for (key in count) if (count[key] > 1) print key ":" seen[key] }')
printf '%s resources\n' "$(printf '%s\n' "$listing" | wc -l)"
[ -z "$duplicates" ] || { printf 'FAILED: resources sharing a kind and an id:\n%s\n' "$duplicates" >&2; exit 1; }
