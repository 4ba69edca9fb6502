#!/bin/bash
# A click on a web link in the viewer's real window under Xvfb reaches the
# desktop's opener: a recording "xdg-open" placed first in PATH writes down
# what it was given. The page is one big picture inside the link, so the
# click lands on it wherever the fonts put the text.
#
#   xvfb_web_link.sh FVVIEWER PUBTOOL PICTURE
#
# The click comes once the picture (the sun's yellow, FFC800) shows. Exits 77
# (skipped) when Xvfb, xdotool or ImageMagick is missing, 1 when the address
# did not arrive, 0 when it did.
set -u
viewer=$1; pubtool=$2; picture=$3
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done

scratch=$(mktemp -d)
chmod 700 "$scratch"
mkdir -p "$scratch/pub" "$scratch/bin" "$scratch/tmp"
cp "$picture" "$scratch/pub/big.gif"
cat > "$scratch/pub/index.htm" <<'PAGE'
<html><head><title>Web link</title></head><body>
<a href="http://example.org/clicked?a=1"><img src="big.gif" width="700" height="400"></a>
</body></html>
PAGE
"$pubtool" new "$scratch/pub/index.htm" "$scratch/web.pub" >/dev/null
"$pubtool" compile "$scratch/web.pub" "$scratch/pub/web.htz" >/dev/null || { echo "compile failed"; exit 1; }
cat > "$scratch/bin/xdg-open" <<REC
#!/bin/sh
echo "\$@" >> "$scratch/opened.txt"
REC
chmod +x "$scratch/bin/xdg-open"

. "$(dirname "$0")/../../support/xvfb.sh"
start_xvfb 800x600x24
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

DISPLAY=$display QT_QPA_PLATFORM=xcb TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/tmp \
  PATH="$scratch/bin:$PATH" "$viewer" "$scratch/pub/web.htz" >/dev/null 2>&1 &
app=$!
# The publication opens a second after the window shows.
wait_until shows_colour "$scratch/screen.png" FFC800 || { echo "the page never showed"; exit 1; }
DISPLAY=$display xdotool mousemove 300 300 click 1
wait_until test -s "$scratch/opened.txt"
opened=$(cat "$scratch/opened.txt" 2>/dev/null)
echo "xdg-open was given: ${opened:-nothing}"
[ "$opened" = "http://example.org/clicked?a=1" ]
