#!/bin/bash
# The viewer's private folder is made under TMPDIR when the program starts
# and removed however it ends:
#   - SIGTERM, SIGHUP and SIGINT end the event loop like Exit does (status 0);
#   - a second quit signal before the program has ended ends it at once, by
#     that signal, the folder removed from the signal handler;
#   - any other signal that ends a process (SIGUSR1, SIGABRT here) removes
#     the folder and ends the process as that signal does.
# Nothing else in TMPDIR is touched.
#   private_folder_on_signals.sh FVVIEWER PUBLICATION
set -u
viewer=$1; pub=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ulimit -c 0  # SIGABRT: no core file
echo "someone else's" >"$tmp/xxs3y7yf.exe"
status=0

# Starts the viewer; pid is its process id once its private folder exists.
start() {
  TMPDIR=$tmp XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen "$viewer" "$pub" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do compgen -G "$tmp/fvviewer-*" >/dev/null && break; sleep 0.1; done
  if ! compgen -G "$tmp/fvviewer-*" >/dev/null; then echo "$1: no private folder was made"; status=1; fi
  for f in "$tmp"/fvviewer-*; do
    [ -d "$f" ] && [ "$(stat -c %a "$f")" != 700 ] && { echo "$1: $f has mode $(stat -c %a "$f")"; status=1; }
  done
  sleep 1.5  # the publication is open by now
}

# Waits for the viewer to end; checks its status (one of the statuses
# given) and that its folder went.
ended() {
  local what=$1 got; shift
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$what: the viewer is still running"; status=1; kill -KILL "$pid"
  fi
  wait "$pid" 2>/dev/null; got=$?
  [[ " $* " == *" $got "* ]] || { echo "$what: exit status $got, expected $*"; status=1; }
  if compgen -G "$tmp/fvviewer-*" >/dev/null; then
    echo "$what: the private folder is left"; status=1; rm -rf "$tmp"/fvviewer-*
  fi
}

for sig in TERM HUP INT; do
  start "SIG$sig"
  kill -"$sig" "$pid"
  ended "SIG$sig" 0
done
for sig in USR1 ABRT; do
  start "SIG$sig"
  kill -"$sig" "$pid"
  ended "SIG$sig" $((128 + $(kill -l "$sig")))
done
# Stopped, the viewer gets SIGTERM and SIGHUP: both arrive when it goes on,
# and the second one handled ends it at once (whichever that is).
start "SIGTERM then SIGHUP"
kill -STOP "$pid"
kill -TERM "$pid"
kill -HUP "$pid"
kill -CONT "$pid"
ended "SIGTERM then SIGHUP" $((128 + $(kill -l HUP))) $((128 + $(kill -l TERM)))

[ -f "$tmp/xxs3y7yf.exe" ] || { echo "a file of someone else's was deleted"; status=1; }
[ $status -eq 0 ] && echo "private folder made and removed on SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGABRT and a second quit signal"
exit $status
