#!/bin/bash
# The reader's keys in the viewer's real window under Xvfb with a window
# manager: Page Down scrolls the page right after the publication opens,
# after a link, and after the toolbar's Back and Home, with no click on the
# page to focus it first.
#
#   xvfb_keys.sh FVVIEWER PUBTOOL PICTURE
#
# Each key and click is followed by a wait until the page has changed and
# come to rest (20 seconds at most). Exits 77 (skipped) when Xvfb, openbox,
# xdotool or ImageMagick is missing, 1 when a Page Down left the page where
# it was or a click changed nothing, 0 when every one scrolled.
set -u
viewer=$1; pubtool=$2; picture=$3
for tool in Xvfb openbox xdotool xwininfo import convert; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
scratch=$(mktemp -d)
chmod 700 "$scratch"
mkdir -p "$scratch/pub" "$scratch/tmp"
cp "$picture" "$scratch/pub/big.gif"
lines() { for i in $(seq 150); do echo "<p>Line $i of $1</p>"; done; }
{ echo '<html><head><title>Page one</title></head><body bgcolor="#FFFFF0">'
  echo '<a href="two.htm"><img src="big.gif" width="600" height="300"></a>'
  lines "page one"; echo '</body></html>'; } > "$scratch/pub/index.htm"
{ echo '<html><head><title>Page two</title></head><body>'; lines "page two"; echo '</body></html>'; } \
  > "$scratch/pub/two.htm"
"$pubtool" new "$scratch/pub/index.htm" "$scratch/keys.pub" >/dev/null
"$pubtool" compile "$scratch/keys.pub" "$scratch/pub/keys.htz" >/dev/null || { echo "compile failed"; exit 1; }

. "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb 1024x768x24
export DISPLAY=$display
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
start_window_manager || { echo "no window manager"; exit 1; }
QT_QPA_PLATFORM=xcb TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/tmp "$viewer" "$scratch/pub/keys.htz" \
  >/dev/null 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --class fvviewer 2>/dev/null | head -n1)
[ -n "$window" ] || { echo "no window"; exit 1; }
# The publication opens a second after the window shows: its page's
# background shows then.
wait_until shows_colour "$scratch/start.png" FFFFF0 || { echo "the page never showed"; exit 1; }
# The client area's corner, and the toolbar's top: the first row of the
# toolbar's face below the menu bar.
origin_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
origin_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
toolbar=
for dy in $(seq 0 80); do
  pixel=$(convert "$scratch/start.png" -format "%[hex:p{$((origin_x + 400)),$((origin_y + dy))}]" info: | cut -c1-6)
  if [ "${pixel^^}" = "C0C0C0" ]; then toolbar=$((origin_y + dy)); break; fi
done
[ -n "$toolbar" ] || { echo "no toolbar"; exit 1; }
page="900x300+$((origin_x + 10))+$((toolbar + 200))"

status=0
# Runs the command; whether the page then changed (and it has come to rest).
page_changes() {
  screenshot "$scratch/before.png"
  "$@"
  wait_until changed "$page" "$scratch/before.png" "$scratch/after.png" || return 1
  still_last=
  wait_until still "$page" "$scratch/after.png"
}
# Page Down, and whether the page moved.
page_down_scrolls() {
  xdotool mousemove $((origin_x + 900)) $((toolbar + 500))
  if page_changes xdotool key Next; then echo "Page Down scrolled $1"; else echo "Page Down did not scroll $1"; status=1; fi
}
# A key or a click that shows another page or another part of it.
act() {
  local what=$1
  shift
  page_changes "$@" || { echo "$what changed nothing"; status=1; }
}
click() { act "a click at $1,$2" xdotool mousemove "$1" "$2" click 1; }
picture_link() { act "Home" xdotool key Home; click $((origin_x + 300)) $((toolbar + 150)); }

page_down_scrolls "right after opening"
picture_link
page_down_scrolls "after a link"
click $((origin_x + 68)) $((toolbar + 20))   # Back
page_down_scrolls "after the toolbar's Back"
picture_link
click $((origin_x + 23)) $((toolbar + 20))   # Home
page_down_scrolls "after the toolbar's Home"
exit $status
