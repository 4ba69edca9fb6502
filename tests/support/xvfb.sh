# Sourced by the tests that show a program in a real X window. A test makes
# its scratch folder, starts its X server (with or without a window
# manager) and its program through these routines, which end them all and
# remove the folder when the test exits. It looks at the screen once the
# screen shows what it looks for, never after a fixed pause: every wait
# ends after at most wait_seconds (20) and the test then names what never
# came.

wait_seconds=20

# need_tools TOOL...: exits 77 (the test is skipped) when one is missing.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
  done
}

# make_scratch: a new folder only this user can read (sets scratch), with
# the folder tmp in it for the program's temporary files and runtime
# folder: a program ended by a signal cannot tidy up after itself. When the
# test exits, its program, window manager and server end and the folder
# goes.
make_scratch() {
  scratch=$(mktemp -d)
  chmod 700 "$scratch"
  mkdir -p "$scratch/tmp"
  trap 'stop_display; rm -rf "$scratch"' EXIT
}

# wait_until COMMAND...: runs the command every fifth of a second until it
# succeeds; 1 when it did not within wait_seconds, or at once when the
# program started by start_program has ended meanwhile (said on stderr).
wait_until() {
  local end=$((SECONDS + wait_seconds))
  while :; do
    "$@" && return 0
    if [ -n "${app:-}" ] && ! kill -0 "$app" 2>/dev/null; then
      echo "the program has ended" >&2
      return 1
    fi
    [ $SECONDS -lt $end ] || return 1
    sleep "${poll:-0.2}"
  done
}

# start_xvfb SCREEN: starts Xvfb on a display no one uses, with one screen
# of SCREEN (WIDTHxHEIGHTxDEPTH), waits until it takes clients and exports
# DISPLAY; sets xvfb (its process id). The server does not reset when its
# last client leaves: while it resets it refuses clients, and a program
# starting as a screenshot ends would fail to connect. Exits 1 when the
# server never comes.
start_xvfb() {
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xvfb=$!
  wait_until test -s "$scratch/display" ||
    { echo "Xvfb never took clients: $(tail -n 3 "$scratch/xvfb.log")"; exit 1; }
  export DISPLAY=":$(head -n1 "$scratch/display")"
}

# start_desktop SCREEN: start_xvfb SCREEN with openbox on it as the window
# manager, once it manages the screen; sets wm (its process id). Exits 1
# when it never does.
start_desktop() {
  start_xvfb "$1"
  openbox >/dev/null 2>&1 &
  wm=$!
  wait_until managed || { echo "no window manager"; exit 1; }
}
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# stop_display: ends the program, the window manager and the server (the
# test may then start another screen).
stop_display() {
  local pid
  for pid in ${app:-} ${wm:-} ${xvfb:-}; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  app=""; wm=""; xvfb=""
}

# start_program COMMAND...: starts the command on the display with Qt's X
# platform, its temporary files and runtime folder in the scratch folder;
# sets app (its process id).
start_program() {
  env QT_QPA_PLATFORM=xcb TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/tmp" "$@" &
  app=$!
}

# compile_publication PUBTOOL HOMEPAGE TARGET: a new publication of the
# home page's folder, compiled into TARGET; exits 1 when it cannot be.
compile_publication() {
  "$1" new "$2" "${3%.htz}.pub" >/dev/null
  "$1" compile "${3%.htz}.pub" "$3" >/dev/null || { echo "compile failed"; exit 1; }
}

# start_viewer COLOUR COMMAND...: starts the viewer (COMMAND: the program
# and its publication) and waits until its window shows (sets window), the
# publication's home page has been drawn (some pixel shows COLOUR, the
# page's background or a picture of it; the screenshot is left in
# $scratch/screen.png) and, under a window manager, the window has the
# keyboard. Exits 1 when one of them never comes.
start_viewer() {
  local colour=$1
  shift
  start_program "$@" >/dev/null 2>&1
  wait_until find_window --class fvviewer || { echo "the viewer's window never showed"; exit 1; }
  wait_until shows_colour "$scratch/screen.png" "$colour" || { echo "the home page never showed"; exit 1; }
  [ -z "${wm:-}" ] || wait_until active "$window" || { echo "the viewer's window never took the keyboard"; exit 1; }
}

# shown_windows SEARCH...: the shown windows that xdotool search SEARCH
# finds among the program's own windows (on the root window, or in the
# window manager's frames on it), not the windows inside them (a video's),
# nor those that no window manager places (tooltips, menus), nor splash
# windows (a program's splash window may still show beside its first
# window).
shown_windows() {
  local id info type depth=1
  [ -z "${wm:-}" ] || depth=2
  for id in $(xdotool search --maxdepth $depth --onlyvisible "$@" 2>/dev/null); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    [[ $info == *"Override Redirect State: yes"* ]] && continue
    type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) || continue
    [[ $type == *_NET_WM_WINDOW_TYPE_SPLASH* ]] || echo "$id"
  done
}

# find_window SEARCH...: whether a window shows that shown_windows SEARCH
# finds; sets window to the first.
find_window() {
  window=$(shown_windows "$@" | head -n1)
  [ -n "$window" ]
}

# other_windows CLASS WINDOW: the shown windows of the class (as
# shown_windows finds them) other than WINDOW, the program's main window.
other_windows() { shown_windows --class "$1" | grep -vx "$2"; }

# other_active CLASS WINDOW: whether one of those has the keyboard,
# whichever it is (a program may show a window for a moment before the one
# it opens).
other_active() { other_windows "$1" "$2" | grep -qx "$(xdotool getactivewindow 2>/dev/null)"; }

# shown WINDOW: whether the window is mapped and viewable.
shown() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# active WINDOW: whether the window manager has made the window the
# active one (the one with the keyboard).
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# client_corner WINDOW: sets ox and oy to the corner of WINDOW's client area.
client_corner() {
  ox=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  oy=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

# input_to WINDOW XDOTOOL-COMMAND...: runs the xdotool command (a click or
# a key that WINDOW's program takes in WINDOW) and waits until the program
# has taken it: the toolkit stamps the window's _NET_WM_USER_TIME with the
# time of each click and key it takes. A window manager that acts on a
# click (to focus or raise) has done so before the program gets it. 1 when
# the program never took it.
input_to() {
  local window=$1
  shift
  input_before=$(user_time "$window")
  xdotool "$@"
  wait_until input_taken "$window"
}
user_time() { xprop -id "$1" _NET_WM_USER_TIME 2>/dev/null; }
input_taken() { [ "$(user_time "$1")" != "$input_before" ]; }

# wm_caught_up: waits until the window manager has handled every request
# sent to it so far. It handles them in order: it is asked for another
# number of desktops, and has caught up once it has made them. 1 when it
# never did.
wm_caught_up() {
  local now
  now=$(xdotool get_num_desktops)
  desktops_wanted=$((now == 4 ? 5 : 4))
  xdotool set_num_desktops "$desktops_wanted"
  wait_until has_wanted_desktops
}
has_wanted_desktops() { [ "$(xdotool get_num_desktops)" = "$desktops_wanted" ]; }

# screenshot FILE: the whole screen.
screenshot() { import -window root "$1" 2>/dev/null; }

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
  [ "$(area_sum "$1" "$2")" != "$(area_sum "$1" "$3")" ]
}
area_sum() { convert "$2" -crop "$1" +repage rgb:- | md5sum; }

# wait_still COMMAND...: waits until what the command prints is what it
# printed a fifth of a second before (what it looks at has come to rest);
# 1 when it never did, or the command failed throughout.
wait_still() {
  still_last=$'\n'  # what no command substitution gives
  wait_until unchanged "$@"
}
unchanged() {
  local now
  now=$("$@") || return 1
  [ "$now" = "$still_last" ] && return 0
  still_last=$now
  return 1
}

# area_of AREA FILE: takes a screenshot into FILE and prints a checksum of
# its AREA (for wait_still).
area_of() {
  screenshot "$2" || return 1
  area_sum "$1" "$2"
}
