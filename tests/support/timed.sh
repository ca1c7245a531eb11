#!/usr/bin/env bash
# The emulator of the test programs: runs one under Wine and notes its wall and processor time for
# the summary at the end of scripts/test (run_timed in scripts/env.sh).
# Usage: timed.sh program.exe arguments...
. "$(dirname "$0")/../../scripts/env.sh"
name=$(basename "$1" .exe)
run_timed "$name" wine "$@"
