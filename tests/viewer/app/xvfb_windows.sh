#!/bin/bash
# The viewer's windows under Xvfb with a window manager (openbox): the search
# window stays above the main window across clicks on the page, the status
# bar and the toolbar, and Find in all pages brings it to the front with the
# keyboard; a new video window takes the keyboard, so that Escape closes it
# at once; a form whose program is missing says so and one whose ACTION has
# words after the program's name runs it with them, neither opening the
# print dialog; the "Not found." box is wide enough for its title.
#
#   xvfb_windows.sh FVVIEWER PUBTOOL PICTURE VIDEO
#
# Exits 77 (skipped) when Xvfb, openbox or the X tools are missing, 1 when a
# window did not behave, 0 when all did.
set -u
viewer=$1; pubtool=$2; picture=$3; video=$4
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo xprop
make_scratch
mkdir -p "$scratch/pub"
cp "$picture" "$scratch/pub/big.gif"
cp "$video" "$scratch/pub/clip.avi"
cat > "$scratch/pub/index.htm" <<'PAGE'
<html><head><title>Windows</title></head><body>
<a href="clip.avi 160 120"><img src="big.gif" width="300" height="100"></a>
<form action="nothere.exe" method="a.txt"><input type="submit" value="Missing"></form>
<form action="words.exe cgi=x" method="b.htm"><input type="submit" value="Words"></form>
<p>Some text of the page.</p>
</body></html>
PAGE
# The form's program keeps its arguments and answers with a page.
cat > "$scratch/pub/words.exe" <<'PROGRAM'
#!/bin/sh
printf '%s|' "$@" > "$(dirname "$0")/args.txt"
eval last=\${$#}
printf '<html><title>Answer</title><p>Answered</p></html>' > "$last"
PROGRAM
chmod +x "$scratch/pub/words.exe"
compile_publication "$pubtool" "$scratch/pub/index.htm" "$scratch/pub/win.htz"
start_desktop 1024x768x24 "$scratch"
start_viewer "$viewer" "$scratch/pub/win.htz"
main=$window
client_corner "$main"
height=$(xwininfo -id "$main" | awk '/  Height/ {print $2}')

status=0
fail() { echo "$1"; status=1; }
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; sleep 0.8; }
# The viewer's shown windows other than the main window.
others() { xdotool search --onlyvisible --class fvviewer 2>/dev/null | grep -vx "$main"; }
active() { xdotool getactivewindow 2>/dev/null; }
# Whether window $1 lies above window $2 in the window manager's stacking
# (its list runs from the bottom up).
above() {
  local at=0 a=-1 b=-1
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    [ "$((w))" -eq "$1" ] && a=$at
    [ "$((w))" -eq "$2" ] && b=$at
    at=$((at + 1))
  done
  [ "$a" -gt "$b" ] && [ "$b" -ge 0 ]
}
print_dialog() { xdotool search --onlyvisible --name '^Print$' 2>/dev/null | head -n1; }

# The search window over clicks on the page, the status bar and the toolbar.
xdotool key ctrl+s; sleep 1.5
search=$(others | head -n1)
[ -n "$search" ] || { echo "no search window"; exit 1; }
for place in "page:900 400" "status bar:900 $((height - 8))" "toolbar:700 40"; do
  click ${place#*:}
  if above "$search" "$main"; then echo "the search window stays above after a click on the ${place%%:*}"
  else fail "a click on the ${place%%:*} buried the search window"; fi
done
xdotool key ctrl+s; sleep 1
[ "$(active)" = "$search" ] && echo "Find in all pages brings the search window to the front" ||
  fail "Find in all pages left the search window without the keyboard"
xdotool key Escape; sleep 0.7
[ -z "$(others)" ] || fail "the search window did not close"

# A video window opened by a link closes on Escape at once.
click 160 119
sleep 0.7
video_window=$(others | head -n1)
if [ -z "$video_window" ]; then fail "no video window"
else
  xdotool key Escape; sleep 0.7
  [ -z "$(others)" ] && echo "Escape closed the new video window" || fail "Escape left the new video window open"
fi

# Forms: a missing program is told, words go to the program; no print dialog.
click 348 162
[ -z "$(print_dialog)" ] || fail "a missing program opened the print dialog"
box=$(others | head -n1)
[ -n "$box" ] && echo "a missing program is told" || fail "a missing program was not told"
xdotool key Return; sleep 0.5
click 413 162
[ -z "$(print_dialog)" ] || fail "words after the program's name opened the print dialog"
xdotool key Return   # the reader lets the program start
for _ in $(seq 30); do [ -s "$scratch/pub/args.txt" ] && break; sleep 0.2; done
case "$(cat "$scratch/pub/args.txt" 2>/dev/null)" in
  cgi=x\|*) echo "the program ran with the words after its name" ;;
  *) fail "the program did not run with the words after its name" ;;
esac

# "Not found." in a box titled "FVViewer": wide enough for the title beside
# the title bar's buttons (it was 136 pixels, the title cut to "F... r").
xdotool key ctrl+f; sleep 1
xdotool type qqqzz; xdotool key Return; sleep 1
box=""
for w in $(others); do [ "$(xdotool getwindowname "$w")" = "FVViewer" ] && box=$w; done
if [ -z "$box" ]; then fail "no Not found box"
else
  width=$(xwininfo -id "$box" | awk '/  Width/ {print $2}')
  [ "$width" -ge 170 ] && echo "the Not found box is $width pixels wide" || fail "the Not found box is only $width pixels wide"
fi
exit $status
