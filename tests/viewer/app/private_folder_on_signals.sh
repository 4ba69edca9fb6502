#!/bin/bash
# The viewer's private folder is made under TMPDIR when the program starts
# and removed however it ends: SIGTERM, SIGHUP and SIGINT end the event loop
# like Exit does. Nothing else in TMPDIR is touched.
#   private_folder_on_signals.sh FVVIEWER PUBLICATION
set -u
viewer=$1; pub=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "someone else's" >"$tmp/xxs3y7yf.exe"
status=0
for sig in TERM HUP INT; do
  TMPDIR=$tmp XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen "$viewer" "$pub" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do compgen -G "$tmp/fvviewer-*" >/dev/null && break; sleep 0.1; done
  if ! compgen -G "$tmp/fvviewer-*" >/dev/null; then echo "SIG$sig: no private folder was made"; status=1; fi
  for f in "$tmp"/fvviewer-*; do
    [ -d "$f" ] && [ "$(stat -c %a "$f")" != 700 ] && { echo "SIG$sig: $f has mode $(stat -c %a "$f")"; status=1; }
  done
  sleep 1.5  # the publication is open by now
  kill -"$sig" "$pid"
  wait "$pid" 2>/dev/null
  if compgen -G "$tmp/fvviewer-*" >/dev/null; then echo "SIG$sig: the private folder is left"; status=1; fi
done
[ -f "$tmp/xxs3y7yf.exe" ] || { echo "a file of someone else's was deleted"; status=1; }
[ $status -eq 0 ] && echo "private folder made and removed on SIGTERM, SIGHUP and SIGINT"
exit $status
