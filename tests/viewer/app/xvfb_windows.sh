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
# Each key and click is followed by a wait until the window it opens or
# closes has come or gone, or the window it gives the keyboard has it (20
# seconds at most). Exits 77 (skipped) when Xvfb, openbox, the X tools or
# ImageMagick are missing, 1 when a window did not behave, 0 when all did.
set -u
viewer=$1; pubtool=$2; picture=$3; video=$4
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo xprop import convert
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
start_desktop 1024x768x24
# The page's picture (the sun's yellow) shows once the publication is open.
start_viewer FFC800 "$viewer" "$scratch/pub/win.htz"
main=$window
client_corner "$main"
height=$(xwininfo -id "$main" | awk '/  Height/ {print $2}')

status=0
fail() { echo "$1"; status=1; }
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; }
# The viewer's shown windows other than the main window.
others() { other_windows fvviewer "$main"; }
# Whether another window shows (sets other to the first) or none does.
other_shows() { other=$(others | head -n1); [ -n "$other" ]; }
none_other() { [ -z "$(others)" ]; }
# Whether window $1 lies above window $2 in the window manager's stacking
# (its list runs from the bottom up).
stacking() { xprop -root _NET_CLIENT_LIST_STACKING; }
above() {
  local at=0 a=-1 b=-1
  for w in $(stacking | sed 's/.*# //; s/,/ /g'); do
    [ "$((w))" -eq "$1" ] && a=$at
    [ "$((w))" -eq "$2" ] && b=$at
    at=$((at + 1))
  done
  [ "$a" -gt "$b" ] && [ "$b" -ge 0 ]
}
print_dialog() { xdotool search --onlyvisible --name '^Print$' 2>/dev/null | head -n1; }
# Whether a box titled "FVViewer" shows (sets box).
not_found_box() {
  for box in $(others); do [ "$(xdotool getwindowname "$box")" = "FVViewer" ] && return 0; done
  return 1
}
# A box that asks or tells shows, not the print dialog, with the keyboard,
# and Return closes it; 1 when no box showed.
answer_box() {
  wait_until other_shows || return 1
  [ -z "$(print_dialog)" ] || fail "$1 opened the print dialog"
  wait_until other_active fvviewer "$main" || fail "the box after $1 opened without the keyboard"
  xdotool key Return
  wait_until none_other || fail "Return left the box after $1 open"
}

# The search window over clicks on the page, the status bar and the toolbar:
# each click reaches the viewer, after the window manager has acted on it,
# and the windows come to rest.
xdotool key ctrl+s
wait_until other_shows || { echo "no search window"; exit 1; }
search=$other
for place in "page:20 400" "status bar:900 $((height - 8))" "toolbar:700 40"; do
  read -r x y <<< "${place#*:}"
  input_to "$main" mousemove $((ox + x)) $((oy + y)) click 1 ||
    fail "the click on the ${place%%:*} never reached the viewer"
  wait_still stacking
  if above "$search" "$main"; then echo "the search window stays above after a click on the ${place%%:*}"
  else fail "a click on the ${place%%:*} buried the search window"; fi
done
xdotool key ctrl+s
wait_until active "$search" && echo "Find in all pages brings the search window to the front" ||
  fail "Find in all pages left the search window without the keyboard"
xdotool key Escape
wait_until none_other || fail "the search window did not close"

# A video window opened by a link takes the keyboard and closes on Escape.
click 160 119
if ! wait_until other_shows; then fail "no video window"
else
  wait_until other_active fvviewer "$main" || fail "the new video window opened without the keyboard"
  xdotool key Escape
  wait_until none_other && echo "Escape closed the new video window" || fail "Escape left the new video window open"
fi

# Forms: a missing program is told, words go to the program; no print dialog.
click 348 162
answer_box "a missing program" && echo "a missing program is told" || fail "a missing program was not told"
click 413 162
# The reader lets the program start.
answer_box "words after the program's name" || fail "no question before the program started"
wait_until test -s "$scratch/pub/args.txt"
case "$(cat "$scratch/pub/args.txt" 2>/dev/null)" in
  cgi=x\|*) echo "the program ran with the words after its name" ;;
  *) fail "the program did not run with the words after its name" ;;
esac

# "Not found." in a box titled "FVViewer": wide enough for the title beside
# the title bar's buttons (it was 136 pixels, the title cut to "F... r").
wait_until active "$main" || fail "the main window did not get the keyboard back"
xdotool key ctrl+f
if ! wait_until other_active fvviewer "$main"; then fail "no Find box with the keyboard"
else
  xdotool type qqqzz
  xdotool key Return
  if ! wait_until not_found_box; then fail "no Not found box"
  else
    width=$(xwininfo -id "$box" | awk '/  Width/ {print $2}')
    [ "$width" -ge 170 ] && echo "the Not found box is $width pixels wide" || fail "the Not found box is only $width pixels wide"
  fi
fi
exit $status
