#!/bin/bash
# The viewer's real window on screens of 24, 16 and 8 bits per pixel under
# Xvfb. The toolbar on a 16-bit screen shows what it shows on a 24-bit one
# (its captions whole, not at half height beside a second copy); on an
# 8-bit screen, on which no window can be drawn, the viewer says so and
# ends instead of showing a black window.
#
#   xvfb_depths.sh FVVIEWER PUBLICATION OUTDIR
#
# The publication's home page has the background FFFFF0 (the garden
# sample's): the toolbar is looked at once the page shows and the toolbar
# has come to rest.
#
# The screenshots are left in OUTDIR (depth24.png, depth16.png). Exits 77
# (skipped) when Xvfb or ImageMagick is missing, 1 on a difference, 0 when
# all is as expected.
set -u
viewer=$1; pub=$2; out=$3
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb xdotool xprop import convert compare
make_scratch
mkdir -p "$out"

status=0
# The toolbar's buttons (the logo at its right end moves, and is left out),
# under the menu bar of the window at the screen's top-left corner.
toolbar=320x110+0+0
for depth in 24 16; do
  start_xvfb "640x480x$depth"
  start_viewer FFFFF0 "$viewer" "$pub"
  shot=$out/depth$depth.png
  wait_still area_of $toolbar "$shot" || { echo "at $depth bits the toolbar never came to rest"; exit 1; }
  stop_display
  convert "$shot" -crop $toolbar +repage "$scratch/toolbar$depth.png"
done
# 5-6-5 pixels differ from 8-8-8 ones by less than 8 in each colour.
differing=$(compare -metric AE -fuzz 6% "$scratch/toolbar24.png" "$scratch/toolbar16.png" null: 2>&1)
if [ "$differing" != "0" ]; then
  echo "the toolbar on a 16-bit screen differs from the one on a 24-bit screen in $differing pixels"
  status=1
fi

# The viewer ends by itself (within the wait's bound).
start_xvfb 640x480x8
start_program timeout "$wait_seconds" "$viewer" "$pub" >/dev/null 2>"$scratch/err8"
wait "$app"
code=$?
stop_display
if [ $code -ne 1 ] || ! grep -q "8 bits per pixel" "$scratch/err8"; then
  echo "on an 8-bit screen the viewer ended with $code and said: $(head -n 3 "$scratch/err8")"
  status=1
fi
[ $status -eq 0 ] && echo "the window is the same at 24 and 16 bits; 8 bits are refused"
exit $status
