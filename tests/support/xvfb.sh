# Sourced by the tests that show a program in a real X window.
#
# start_xvfb SCREEN: starts Xvfb on a display no one uses, with one screen
# of SCREEN (WIDTHxHEIGHTxDEPTH), and waits until it takes clients; sets
# xvfb (its process id) and display (":N"). Only this server is used.
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$fdfile" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
  display=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}
