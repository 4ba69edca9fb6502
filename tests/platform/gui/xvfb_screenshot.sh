#!/bin/bash
# Starts a program in a real X window under Xvfb, takes a screenshot of the
# screen with ImageMagick's import once the known pixels show their colours
# (or after 20 seconds) and checks them, as a person looking at the window
# would. The program's temporary files go into a scratch folder removed at
# the end (it is ended by a signal and cannot tidy up after itself).
#
#   xvfb_screenshot.sh OUT.png "X,Y=RRGGBB ..." PROGRAM [ARGS...]
#
# The program should place its window at the screen's top-left corner (there
# is no window manager). The screen is 640x480 unless XVFB_SCREEN says
# otherwise (as WIDTHxHEIGHTxDEPTH). Exits 77 (skipped) when Xvfb or
# ImageMagick is missing, 1 when a pixel differs, 0 when all match.
set -u
out=$1; checks=$2; shift 2
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb import convert
make_scratch
start_xvfb "${XVFB_SCREEN:-640x480x24}"
start_program "$@"
wait_until shows_pixels "$out" "$checks" || [ -s "$out" ] || { echo "screenshot failed"; exit 1; }

status=0
for check in $checks; do
  at=${check%%=*}; want=${check#*=}
  x=${at%%,*}; y=${at#*,}
  got=$(convert "$out" -format "%[hex:p{$x,$y}]" info: | cut -c1-6)
  if [ "${got^^}" != "${want^^}" ]; then
    echo "pixel $x,$y: expected $want, got $got"; status=1
  fi
done
[ $status -eq 0 ] && echo "all pixels as expected"
exit $status
