# Shared environment of the scripts: sourced, never run. Sets the project root, the Wine
# prefix inside the project and the settings every Wine process of ours needs.
VORNELDA_ROOT=${VORNELDA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export VORNELDA_ROOT
# Each end-to-end test runs in a Wine session of its own, in a copy of this prefix
# (tests/support/own_session.sh), which the scripts they start keep.
export E2E_WINEPREFIX="$VORNELDA_ROOT/.wine-e2e"
case ${WINEPREFIX:-} in
  "$E2E_WINEPREFIX".*) ;;
  *) export WINEPREFIX="$VORNELDA_ROOT/.wine" ;;
esac
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEARCH=win64
{ export LC_ALL=ja_JP.UTF-8; } 2>/dev/null
export ALSA_CONFIG_PATH="$VORNELDA_ROOT/scripts/asound-null.conf"
BUILD_DIR=${BUILD_DIR:-$VORNELDA_ROOT/build}
# Parallel jobs of the build and the test runner; work trees built side by side set fewer.
JOBS=${VORNELDA_JOBS:-$(nproc)}
# Paths under the root are hashed relative to it, so work trees share the compiler cache.
export CCACHE_BASEDIR="$VORNELDA_ROOT"
# Debug information then names the directory of whichever tree compiled first: a fair price.
export CCACHE_NOHASHDIR=1
# The precompiled headers (CMakeLists.txt) are made by the build itself, just before the units
# that use them: the cache takes them and those units only when it neither minds their fresh
# times nor the macros they define (the units name them with -fpch-preprocess).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

say()  { printf '== %s\n' "$*"; }

# Runs the command and, when VORNELDA_TEST_TIMES names a file, appends a line to it: the name, the
# wall time and the processor time of the command and its children, in seconds. The Wine server's
# own time is not in it: the server is no child of the command.
run_timed() {
  local name=$1 status=0 start cpu0
  shift
  [ -n "${VORNELDA_TEST_TIMES:-}" ] || { "$@"; return; }
  start=$(date +%s.%N)
  children_cpu; cpu0=$CHILDREN_CPU
  "$@" || status=$?
  children_cpu
  printf '%s %s %s %s %s\n' "$name" "$start" "$(date +%s.%N)" "$cpu0" "$CHILDREN_CPU" |
    awk '{ printf "%s %.1f %.1f\n", $1, $3 - $2, $5 - $4 }' >>"$VORNELDA_TEST_TIMES"
  return $status
}
# Sets CHILDREN_CPU to the user and system time of this shell's ended children, in seconds. The
# builtin runs in this shell, its output through a file: in a subshell it would count the
# subshell's children.
children_cpu() {
  local file; file=$(mktemp)
  times >"$file"
  CHILDREN_CPU=$(tail -n 1 "$file" | tr 'ms' '  ' | awk '{ print $1 * 60 + $2 + $3 * 60 + $4 }')
  rm -f "$file"
}
fail() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Starts a virtual display when none is set; its pid goes into XVFB_PID for stop_display. The
# display repeats no held key (-r): a key a test holds for a fifth of a second, stretched past the
# repeat delay on a loaded machine, came to the game as a second press.
start_display() {
  XVFB_PID=
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  command -v Xvfb >/dev/null || fail "Xvfb is not installed: run scripts/setup"
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -r -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local num; read -r -t 10 num <"$fifo" || true; rm -f "$fifo"
  [ -n "$num" ] || fail "the virtual display did not start"
  export DISPLAY=":$num"
  say "virtual display $DISPLAY"
}
stop_display() { if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi; return 0; }

setup_needed() {
  [ -f "$WINEPREFIX/.vornelda-ready" ] || return 0
  [ -f "$E2E_WINEPREFIX/.vornelda-ready" ] || return 0
  [ -f "$WINEPREFIX/.vornelda-no-debugger" ] || return 0
  [ -f "$E2E_WINEPREFIX/.vornelda-no-debugger" ] || return 0
  [ -f "$E2E_WINEPREFIX/.vornelda-test-drawing" ] || return 0
  [ -f "$WINEPREFIX/.vornelda-player-drawing" ] || return 0
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || return 0
  command -v wine >/dev/null || return 0
  command -v oggenc >/dev/null || return 0
  command -v ccache >/dev/null || return 0
  command -v xprop >/dev/null || return 0
  locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$' || return 0
  return 1
}

# Makes the folder TO a copy of the Wine prefix FROM made of hard links, for a session of its own
# that shares the prefix's files: Wine replaces its registry files instead of writing into them,
# but they are copied whole all the same.
# Usage: copy_prefix FROM TO
copy_prefix() {
  local from=$1 to=$2 file
  cp -al "$from/." "$to/" || return 1
  for file in "$to"/*.reg; do cp --remove-destination "$from/$(basename "$file")" "$file" || return 1; done
}

# Starts the Wine session of this prefix: one persistent server, and the desktop process with
# its output detached (a desktop started by a test would hold the test's output open, and the
# test runner would wait for it after the test ended). Wine closes the desktop a second after
# its last program ends, so an idle console program keeps it open until this shell ends.
start_wine() {
  wineserver -p 2>/dev/null || true
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  wine cmd.exe /c pause <"$fifo" >/dev/null 2>&1 &
  exec {WINE_KEEPER_FD}>"$fifo"
  rm -f "$fifo"
  wine rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null {WINE_KEEPER_FD}>&- || true
}

# Wine lets a window manager manage a program's framed windows, and hiding or closing a shown one
# then waits up to two seconds for the window manager to withdraw it. On a display without one
# (a virtual display, or no window manager running) nothing ever does, and the editor, which
# shows and hides its tool windows at every palette switch, spends seconds waiting: there the
# program's windows are left unmanaged (Wine's setting per program, read when it starts); with a
# window manager the setting is removed again.
windows_for_display() {
  local managed='"Managed"="N"'
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && managed='"Managed"=-'
  app_defaults 'X11 Driver' "$managed" "$@"
}

# Wine's Direct3D draws on a thread of its own, and the program's thread spins until that thread
# has caught up whenever it reads a surface back. The test programs read pixels back at nearly
# every check, and the spinning took half of their processor time: the programs named draw on
# their own thread (Wine's setting per program, read when it starts). So do the game in the
# player's prefix and the game and the editor in the end-to-end runs' prefix (scripts/setup).
drawing_for_tests() {
  app_defaults Direct3D '"csmt"=dword:00000000' "$@"
}

# Sets one of Wine's settings per program (AppDefaults) for the programs named, in one import.
# Usage: app_defaults SECTION VALUE-LINE program.exe...
app_defaults() {
  local section=$1 value=$2 file program; shift 2
  file=$(mktemp --suffix=.reg)
  printf 'REGEDIT4\n' >"$file"
  for program in "$@"; do
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s\\%s]\n%s\n' "$program" "$section" "$value" >>"$file"
  done
  wine reg import "Z:${file//\//\\}" >/dev/null 2>&1 || true
  rm -f "$file"
}

# Configures and builds the given targets (all when none), logs kept in the build folder.
build_project() {
  mkdir -p "$BUILD_DIR"
  cmake -S "$VORNELDA_ROOT" -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$VORNELDA_ROOT/cmake/mingw-w64.cmake" \
        -G "Unix Makefiles" >"$BUILD_DIR/configure.log" 2>&1 \
    || { cat "$BUILD_DIR/configure.log"; fail "configuring failed"; }
  make -C "$BUILD_DIR" -j"$JOBS" --no-print-directory "$@" >"$BUILD_DIR/build.log" 2>&1 \
    || { grep -E -B2 -A6 "error|Error" "$BUILD_DIR/build.log" | head -80; fail "the build failed (log: $BUILD_DIR/build.log)"; }
}
