#!/bin/bash
# A click on a web link in the viewer's real window under Xvfb reaches the
# desktop's opener: a recording "xdg-open" placed first in PATH writes down
# what it was given. The page is one big picture inside the link, so the
# click lands on it wherever the fonts put the text.
#
#   xvfb_web_link.sh FVVIEWER PUBTOOL PICTURE
#
# The click comes once the picture (the sun's yellow, FFC800) shows, and
# the address is read once the opener has written it. Exits 77 (skipped)
# when Xvfb, xdotool or ImageMagick is missing, 1 when the address did not
# arrive, 0 when it did.
set -u
viewer=$1; pubtool=$2; picture=$3
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb xdotool xprop import convert
make_scratch
mkdir -p "$scratch/pub" "$scratch/bin"
cp "$picture" "$scratch/pub/big.gif"
cat > "$scratch/pub/index.htm" <<'PAGE'
<html><head><title>Web link</title></head><body>
<a href="http://example.org/clicked?a=1"><img src="big.gif" width="700" height="400"></a>
</body></html>
PAGE
compile_publication "$pubtool" "$scratch/pub/index.htm" "$scratch/pub/web.htz"
cat > "$scratch/bin/xdg-open" <<REC
#!/bin/sh
echo "\$@" >> "$scratch/opened.txt"
REC
chmod +x "$scratch/bin/xdg-open"

start_xvfb 800x600x24
start_viewer FFC800 env PATH="$scratch/bin:$PATH" "$viewer" "$scratch/pub/web.htz"
xdotool mousemove 300 300 click 1
wait_until test -s "$scratch/opened.txt"
opened=$(cat "$scratch/opened.txt" 2>/dev/null)
echo "xdg-open was given: ${opened:-nothing}"
[ "$opened" = "http://example.org/clicked?a=1" ]
