#!/usr/bin/env bash
# Runs a test (the command given) in a Wine session and on a virtual display of its own, so that
# the tests whose windows take the focus and the mouse pointer, and the end-to-end tests, run side
# by side: the game runs its frames only while it is the active application, and the windows of
# programs in the same session or on the same display take the focus. The session's prefix is a copy of the end-to-end prefix made of hard links (Wine
# replaces its registry files instead of writing into them; they are copied whole all the same),
# so that each run has a server of its own; it is removed at the end.
# With --no-display the command gets the session without any display, as on a machine that has
# none: what it starts must find its display and start Wine's desktop itself. With --test-program
# the program named is a test program: its windows are unmanaged and it draws on its own thread
# (Wine's settings per program, windows_for_display and drawing_for_tests in scripts/env.sh).
# Usage: own_session.sh NAME [--no-display] [--test-program PROGRAM.exe] command...
set -u
name=$1
shift
with_display=1 program=
[ "${1:-}" = --no-display ] && { with_display=; shift; }
[ "${1:-}" = --test-program ] && { program=$2; shift 2; }
. "$(dirname "$0")/../../scripts/env.sh"
prefix=$(mktemp -d "$E2E_WINEPREFIX.XXXXXX") || fail "no folder for the session's prefix"
cleanup() { WINEPREFIX=$prefix wineserver -k 2>/dev/null; stop_display; rm -rf "$prefix"; }
trap cleanup EXIT
copy_prefix "$E2E_WINEPREFIX" "$prefix" || fail "the session's prefix could not be made"
export WINEPREFIX=$prefix
unset DISPLAY
if [ -n "$with_display" ]; then
  start_display
  start_wine
fi
[ -z "$program" ] || { windows_for_display "$program"; drawing_for_tests "$program"; }
status=0
run_timed "$name" "$@" || status=$?
exit $status
