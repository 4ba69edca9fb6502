# Sourced by the tests that show a program in a real X window. They look at
# the screen once it shows what they look for, never after a fixed pause.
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
# xvfb (its process id) and display (":N"). Only this server is used. It
# does not reset when its last client leaves: while it resets it refuses
# clients, and a program starting as a screenshot ends failed to connect.
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$fdfile" 2>/dev/null &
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
  start_window_manager || { echo "no window manager"; exit 1; }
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

# wait_until COMMAND...: runs the command every fifth of a second until it
# succeeds, for 20 seconds at most; 1 when it never did.
wait_until() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# start_window_manager: starts openbox on the display and waits until it
# manages the screen; sets wm (its process id).
start_window_manager() {
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  wait_until eval 'DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# screenshot FILE: the whole screen.
screenshot() { DISPLAY=$display import -window root "$1" 2>/dev/null; }

# near RRGGBB RRGGBB: whether two colours differ by at most 8 in each of red,
# green and blue (the 5-6-5 colours of a 16-bit screen come out a little off
# the 8-8-8 ones).
near() {
  local c d
  for c in 0 2 4; do
    d=$((16#${1:c:2} - 16#${2:c:2}))
    [ $d -ge -8 ] && [ $d -le 8 ] || return 1
  done
}

# shows_pixels FILE "X,Y=RRGGBB ...": takes a screenshot into FILE and tells
# whether each pixel shows its colour (near it).
shows_pixels() {
  local file=$1 format="" want=() got check i
  for check in $2; do
    format+="%[hex:p{${check%%=*}}] "
    want+=("${check#*=}")
  done
  screenshot "$file" || return 1
  read -r -a got <<< "$(convert "$file" -format "$format" info:)"
  for i in "${!want[@]}"; do near "${want[i]^^}" "${got[i]:0:6}" || return 1; done
}

# shows_colour FILE RRGGBB: takes a screenshot into FILE and tells whether
# some pixel of it shows the colour, or one as near as a 16-bit screen's
# (white is not near FFFFF0): a page of that background has been drawn.
shows_colour() {
  screenshot "$1" || return 1
  [ "$(convert "$1" -fuzz 2% -fill black +opaque "#$2" -fill white -opaque "#$2" -format "%[fx:maxima]" info:)" != 0 ]
}

# changed AREA BEFORE AFTER: takes a screenshot into AFTER and tells whether
# its AREA (WIDTHxHEIGHT+X+Y) differs from that of the screenshot BEFORE.
changed() {
  screenshot "$3" || return 1
  [ "$(convert "$2" -crop "$1" +repage rgb:- | md5sum)" != "$(convert "$3" -crop "$1" +repage rgb:- | md5sum)" ]
}

# still AREA FILE: takes a screenshot into FILE and tells whether its AREA
# shows what it showed at the last call (the drawing has come to rest).
still() {
  local now
  screenshot "$2" || return 1
  now=$(convert "$2" -crop "$1" +repage rgb:- | md5sum)
  [ "$now" = "${still_last:-}" ] && return 0
  still_last=$now
  return 1
}
