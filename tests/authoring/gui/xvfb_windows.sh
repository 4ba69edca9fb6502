#!/bin/bash
# The authoring program's windows under Xvfb with a window manager
# (openbox): the wizard takes the keyboard when it opens, and a minimise
# sent to it right then leaves the program on the screen; Make Setup Disk
# takes the keyboard when it opens; Preferences cannot be maximised.
#
#   xvfb_windows.sh FOLIVANE
#
# Exits 77 (skipped) when Xvfb, openbox or the X tools are missing, 1 when a
# window did not behave, 0 when all did.
set -u
folivane=$1
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo xprop
make_scratch
mkdir -p "$scratch/config"

start_desktop 1024x768x24 "$scratch"
XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=xcb TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/tmp \
  "$folivane" >/dev/null 2>&1 &
app=$!
main=$(first_window --name '^Folivane HTML')
[ -n "$main" ] || { echo "no window"; exit 1; }
# The start-up chooser comes a moment after the main window.
for _ in $(seq 30); do
  [ "$(xdotool search --onlyvisible --class folivane 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.2
done
sleep 0.5

status=0
fail() { echo "$1"; status=1; }
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }

# The wizard from the chooser, minimised as soon as it shows.
xdotool key alt+n
wizard=""
for _ in $(seq 100); do wizard=$(named "Publication Wizard"); [ -n "$wizard" ] && break; sleep 0.05; done
[ -n "$wizard" ] || { echo "no wizard"; exit 1; }
xdotool windowminimize "$wizard"
sleep 1.5
if hidden "$main" || hidden "$wizard" || [ -z "$(named "Publication Wizard")" ]; then
  fail "a minimise sent to the new wizard hid the program"
else
  echo "the program stays on the screen after a minimise sent to the new wizard"
fi
[ "$(xdotool getactivewindow 2>/dev/null)" = "$wizard" ] && echo "the wizard has the keyboard" ||
  fail "the wizard opened without the keyboard"
xdotool key Escape
xdotool windowclose "$wizard" 2>/dev/null || xdotool windowkill "$wizard"
sleep 0.7

# Make Setup Disk from the tool bar (its sixth button).
client_corner "$main"
xdotool mousemove $((ox + 19)) $((oy + 198)) click 1
setup=$(first_window --name '^Make Setup Disk$')
sleep 0.7
if [ -z "$setup" ]; then fail "no Make Setup Disk window"
elif [ "$(xdotool getactivewindow 2>/dev/null)" = "$setup" ]; then echo "Make Setup Disk has the keyboard"
else fail "Make Setup Disk opened without the keyboard"; fi

# Preferences: the window manager offers no maximising.
xdotool key alt+f; sleep 0.5; xdotool key p
preferences=$(first_window --name '^Preferences$')
if [ -z "$preferences" ]; then fail "no Preferences dialog"
elif xprop -id "$preferences" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then fail "Preferences can be maximised"
else echo "Preferences cannot be maximised"; fi
exit $status
