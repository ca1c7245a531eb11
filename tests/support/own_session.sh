#!/usr/bin/env bash
# Runs an end-to-end test (the command given) in a Wine session and on a virtual display of its
# own. The game runs its frames only while it is the active application, and the windows of test
# programs running beside it, in the same Wine session or on the same display, take the focus.
set -u
. "$(dirname "$0")/../../scripts/env.sh"
export WINEPREFIX="$E2E_WINEPREFIX"
unset DISPLAY
start_display
start_wine
status=0
"$@" || status=$?
wineserver -k 2>/dev/null || true
stop_display
exit $status
