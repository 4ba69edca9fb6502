#!/bin/bash
# The reader's keys in the viewer's real window under Xvfb with a window
# manager: Page Down scrolls the page right after the publication opens,
# after a link, and after the toolbar's Back and Home, with no click on the
# page to focus it first.
#
#   xvfb_keys.sh FVVIEWER PUBTOOL PICTURE
#
# Exits 77 (skipped) when Xvfb, openbox, xdotool or ImageMagick is missing,
# 1 when a Page Down left the page where it was, 0 when every one scrolled.
set -u
viewer=$1; pubtool=$2; picture=$3
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo import convert compare
make_scratch
mkdir -p "$scratch/pub"
cp "$picture" "$scratch/pub/big.gif"
lines() { for i in $(seq 150); do echo "<p>Line $i of $1</p>"; done; }
{ echo '<html><head><title>Page one</title></head><body>'
  echo '<a href="two.htm"><img src="big.gif" width="600" height="300"></a>'
  lines "page one"; echo '</body></html>'; } > "$scratch/pub/index.htm"
{ echo '<html><head><title>Page two</title></head><body>'; lines "page two"; echo '</body></html>'; } \
  > "$scratch/pub/two.htm"
compile_publication "$pubtool" "$scratch/pub/index.htm" "$scratch/pub/keys.htz"
start_desktop 1024x768x24 "$scratch"
start_viewer "$viewer" "$scratch/pub/keys.htz"
# The client area's corner, and the toolbar's top: the first row of the
# toolbar's face below the menu bar.
client_corner "$window"
origin_x=$ox
origin_y=$oy
import -window root "$scratch/start.png"
toolbar=""
for dy in $(seq 0 80); do
  pixel=$(convert "$scratch/start.png" -format "%[hex:p{$((origin_x + 400)),$((origin_y + dy))}]" info: | cut -c1-6)
  if [ "${pixel^^}" = "C0C0C0" ]; then toolbar=$((origin_y + dy)); break; fi
done
[ -n "$toolbar" ] || { echo "no toolbar"; exit 1; }

status=0
step=0
# Page Down, and whether the page moved.
page_down_scrolls() {
  step=$((step + 1))
  xdotool mousemove $((origin_x + 900)) $((toolbar + 500))
  sleep 0.5
  import -window root "$scratch/before$step.png"
  xdotool key Next
  sleep 0.7
  import -window root "$scratch/after$step.png"
  local area="900x300+$((origin_x + 10))+$((toolbar + 200))" moved
  convert "$scratch/before$step.png" -crop "$area" +repage "$scratch/page_before$step.png"
  convert "$scratch/after$step.png" -crop "$area" +repage "$scratch/page_after$step.png"
  moved=$(compare -metric AE "$scratch/page_before$step.png" "$scratch/page_after$step.png" null: 2>&1)
  if [ "$moved" = "0" ]; then echo "Page Down did not scroll $1"; status=1; else echo "Page Down scrolled $1"; fi
}
click() { xdotool mousemove "$1" "$2" click 1; sleep 1.5; }
picture_link() { xdotool key Home; sleep 0.5; click $((origin_x + 300)) $((toolbar + 150)); }

page_down_scrolls "right after opening"
picture_link
page_down_scrolls "after a link"
click $((origin_x + 68)) $((toolbar + 20))   # Back
page_down_scrolls "after the toolbar's Back"
picture_link
click $((origin_x + 23)) $((toolbar + 20))   # Home
page_down_scrolls "after the toolbar's Home"
exit $status
