# Sourced by the tests that show a program in a real X window.
#
# need_tools TOOL...: exits 77 (the test is skipped) when one is missing.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
  done
}

# make_scratch: a new folder only this user can read (sets scratch), with
# the folder tmp in it.
make_scratch() {
  scratch=$(mktemp -d)
  chmod 700 "$scratch"
  mkdir -p "$scratch/tmp"
}

# start_xvfb SCREEN: starts Xvfb on a display no one uses, with one screen
# of SCREEN (WIDTHxHEIGHTxDEPTH), and waits until it takes clients; sets
# xvfb (its process id) and display (":N"). Only this server is used.
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$fdfile" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
  display=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

# start_desktop SCREEN SCRATCH: start_xvfb SCREEN with DISPLAY exported and
# openbox on it as the window manager (sets wm). When the script exits, the
# program whose process id is in app, the window manager and the server end,
# and the folder SCRATCH goes.
start_desktop() {
  start_xvfb "$1"
  export DISPLAY=$display
  desktop_scratch=$2
  trap stop_desktop EXIT
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
}
stop_desktop() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$desktop_scratch"
}

# first_window SEARCH...: the first shown window that xdotool search SEARCH
# finds within 12 seconds, or nothing.
first_window() {
  local found=""
  for _ in $(seq 60); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)
    [ -n "$found" ] && break
    sleep 0.2
  done
  echo "$found"
}

# client_corner WINDOW: sets ox and oy to the corner of WINDOW's client area.
client_corner() {
  ox=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  oy=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

# compile_publication PUBTOOL HOMEPAGE TARGET: a new publication of the
# home page's folder, compiled into TARGET; exits 1 when it cannot be.
compile_publication() {
  "$1" new "$2" "${3%.htz}.pub" >/dev/null
  "$1" compile "${3%.htz}.pub" "$3" >/dev/null || { echo "compile failed"; exit 1; }
}

# start_viewer VIEWER PUBLICATION: the viewer on the publication in the
# desktop, its temporary folder under the scratch folder; sets app, and
# window once the window shows and the publication has opened (a second
# later); exits 1 when no window shows.
start_viewer() {
  QT_QPA_PLATFORM=xcb TMPDIR=$desktop_scratch/tmp XDG_RUNTIME_DIR=$desktop_scratch/tmp "$1" "$2" >/dev/null 2>&1 &
  app=$!
  window=$(first_window --class fvviewer)
  [ -n "$window" ] || { echo "no window"; exit 1; }
  sleep 2.5
}
