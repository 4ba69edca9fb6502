#!/bin/bash
# The viewer's windows on a 320x240 screen and on a 2560x1440 one, under
# Xvfb with a window manager: the search window (Find in all pages) and the
# open dialog lie within the screen, their frames included, and Escape
# closes the search window; on the large screen the search window keeps
# its place and sizes over the main window (50 and 100 in, 100 and 150
# smaller).
#
#   xvfb_small_screen.sh FVVIEWER PUBLICATION
#
# Each key is followed by a wait until the windows it opens or closes have
# come or gone and lie still (20 seconds at most). Exits 77 (skipped) when
# Xvfb, openbox, xdotool, the X tools or ImageMagick are missing, 1 when a
# window lies past the screen or the sizes differ, 0 when all is as
# expected.
set -u
viewer=$1; pub=$2
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo xprop import convert
make_scratch

# One line per shown window of the viewer: the client's x y width height,
# then the frame's.
windows() {
  local id cx cy cw ch l r t b
  for id in $(shown_windows --class fvviewer); do
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "cx="$4} /Absolute upper-left Y/ {print "cy="$4}
                                      /  Width/ {print "cw="$2} /  Height/ {print "ch="$2}')"
    IFS=, read -r l r t b <<< "$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
    echo "$cx $cy $cw $ch $((cx - ${l:-0})) $((cy - ${t:-0})) $((cw + ${l:-0} + ${r:-0})) $((ch + ${t:-0} + ${b:-0}))"
  done
}

status=0
# Every shown window's frame within a screen of width w and height h.
all_within() {
  local what=$1 w=$2 h=$3 line
  while read -r _ _ _ _ fx fy fw fh; do
    if [ "$fx" -lt 0 ] || [ "$fy" -lt 0 ] || [ $((fx + fw)) -gt "$w" ] || [ $((fy + fh)) -gt "$h" ]; then
      echo "$what: a window's frame at $fx,$fy ${fw}x$fh lies past the ${w}x$h screen"; status=1
    fi
  done < <(windows)
}
# Whether the number of shown windows compares so (-eq N, -gt N).
count() { [ "$(windows | grep -c .)" "$1" "$2" ]; }
# Presses the key, and waits until the shown windows are so many and lie
# still.
press() {
  xdotool key "$1"
  wait_until count "$2" "$3" && wait_still windows
}

# The viewer on a screen of the size, once its home page (of the background
# FFFFF0, the garden sample's) shows.
start_desktop 320x240x24
start_viewer FFFFF0 "$viewer" "$pub"
alone=$(windows | grep -c .)
press ctrl+s -gt "$alone" || { echo "no search window"; exit 1; }
all_within "the search window" 320 240
press Escape -eq "$alone" || { echo "Escape left the search window open"; status=1; }
press ctrl+o -gt "$alone" || { echo "no open dialog"; exit 1; }
all_within "the open dialog" 320 240
stop_display

start_desktop 2560x1440x24
start_viewer FFFFF0 "$viewer" "$pub"
read -r mx my mw mh _ < <(windows)
press ctrl+s -gt 1 || { echo "no search window on 2560x1440"; exit 1; }
found=""
while read -r cx cy cw ch _; do
  [ "$cx $cy $cw $ch" = "$mx $my $mw $mh" ] && continue
  found=1
  if [ "$cx $cy $cw $ch" != "$((mx + 50)) $((my + 100)) $((mw - 100)) $((mh - 150))" ]; then
    echo "on 2560x1440 the search window is ${cw}x$ch at $cx,$cy over a ${mw}x$mh main window at $mx,$my"
    status=1
  fi
done < <(windows)
[ -n "$found" ] || { echo "no search window on 2560x1440"; status=1; }
all_within "the search window" 2560 1440
[ $status -eq 0 ] && echo "the windows lie within 320x240 and 2560x1440 screens; Escape closes the search window"
exit $status
