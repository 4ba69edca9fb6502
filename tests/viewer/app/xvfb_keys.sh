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
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo xprop import convert
make_scratch
mkdir -p "$scratch/pub"
cp "$picture" "$scratch/pub/big.gif"
lines() { for i in $(seq 150); do echo "<p>Line $i of $1</p>"; done; }
{ echo '<html><head><title>Page one</title></head><body bgcolor="#FFFFF0">'
  echo '<a href="two.htm"><img src="big.gif" width="600" height="300"></a>'
  lines "page one"; echo '</body></html>'; } > "$scratch/pub/index.htm"
{ echo '<html><head><title>Page two</title></head><body>'; lines "page two"; echo '</body></html>'; } \
  > "$scratch/pub/two.htm"
compile_publication "$pubtool" "$scratch/pub/index.htm" "$scratch/pub/keys.htz"
start_desktop 1024x768x24
# Its page's background shows once the publication has opened.
start_viewer FFFFF0 "$viewer" "$scratch/pub/keys.htz"
# The client area's corner, and the toolbar's top: the first row of the
# toolbar's face below the menu bar.
client_corner "$window"
origin_x=$ox
origin_y=$oy
toolbar=
for dy in $(seq 0 80); do
  pixel=$(convert "$scratch/screen.png" -format "%[hex:p{$((origin_x + 400)),$((origin_y + dy))}]" info: | cut -c1-6)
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
  wait_still area_of "$page" "$scratch/after.png"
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
