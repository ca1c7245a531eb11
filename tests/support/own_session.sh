#!/usr/bin/env bash
# Runs an end-to-end test (the command given) in a Wine session and on a virtual display of its
# own. The game runs its frames only while it is the active application, and the windows of test
# programs running beside it, in the same Wine session or on the same display, take the focus.
# With --no-display first the command gets the session without any display, as on a machine that
# has none: what it starts must find its display and start Wine's desktop itself.
# Usage: own_session.sh [--no-display] command...
set -u
with_display=1
[ "${1:-}" = --no-display ] && { with_display=; shift; }
. "$(dirname "$0")/../../scripts/env.sh"
export WINEPREFIX="$E2E_WINEPREFIX"
unset DISPLAY
if [ -n "$with_display" ]; then
  start_display
  start_wine
fi
status=0
"$@" || status=$?
wineserver -k 2>/dev/null || true
stop_display
exit $status
