#!/bin/bash
# The authoring program's windows under Xvfb with a window manager
# (openbox): the wizard takes the keyboard when it opens, and a minimise
# sent to it right then leaves the program on the screen; Make Setup Disk
# takes the keyboard when it opens; Preferences cannot be maximised.
#
#   xvfb_windows.sh FOLIVANE
#
# Each key, click and minimise is followed by a wait until the window it
# opens or closes has come or gone, the window it gives the keyboard has
# it, or the window manager has handled it (20 seconds at most). Exits 77
# (skipped) when Xvfb, openbox, the X tools or ImageMagick are missing, 1
# when a window did not behave, 0 when all did.
set -u
folivane=$1
. "$(dirname "$0")/../../support/xvfb.sh"
need_tools Xvfb openbox xdotool xwininfo xprop import convert
make_scratch
mkdir -p "$scratch/config"
start_desktop 1024x768x24
start_program env XDG_CONFIG_HOME="$scratch/config" "$folivane" >/dev/null 2>&1
wait_until find_window --name '^Folivane HTML' || { echo "no window"; exit 1; }
main=$window

status=0
fail() { echo "$1"; status=1; }
# Whether a window of the title shows (sets window to it).
named() { find_window --name "^$1\$"; }
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
# The main window and the wizard on the screen, the wizard shown.
on_screen() { ! hidden "$main" && ! hidden "$wizard" && shown "$wizard"; }

# The start-up chooser comes a moment after the main window, with the
# keyboard.
wait_until other_active folivane "$main" || { echo "no start-up chooser with the keyboard"; exit 1; }

# The wizard from the chooser, minimised as soon as it shows (looked for
# every twentieth of a second); the window manager has minimised it before
# the program is looked at.
xdotool key alt+n
poll=0.05 wait_until named "Publication Wizard" || { echo "no wizard"; exit 1; }
wizard=$window
xdotool windowminimize "$wizard"
wm_caught_up || { echo "the window manager never handled the minimise"; exit 1; }
if wait_until on_screen; then echo "the program stays on the screen after a minimise sent to the new wizard"
else fail "a minimise sent to the new wizard hid the program"; fi
wait_until active "$wizard" && echo "the wizard has the keyboard" || fail "the wizard opened without the keyboard"
xdotool key Escape
xdotool windowclose "$wizard" 2>/dev/null || xdotool windowkill "$wizard"
wait_until eval '! shown "$wizard"' || fail "the wizard did not close"

# Make Setup Disk from the tool bar (its sixth button).
client_corner "$main"
xdotool mousemove $((ox + 19)) $((oy + 198)) click 1
if ! wait_until named "Make Setup Disk"; then fail "no Make Setup Disk window"
else
  setup=$window
  wait_until active "$setup" && echo "Make Setup Disk has the keyboard" || fail "Make Setup Disk opened without the keyboard"
fi

# Preferences from the File menu, once the menu shows and has been drawn
# (it has the keyboard then): the window manager offers no maximising.
menu_shows() {
  local id
  for id in $(xdotool search --onlyvisible --class folivane 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DROPDOWN_MENU && menu=$id && return 0
  done
  return 1
}
xdotool key alt+f
if ! wait_until menu_shows; then fail "no File menu"
else
  menu_area=$(xwininfo -id "$menu" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                        /  Width/ {w=$2} /  Height/ {h=$2} END {print w "x" h "+" x "+" y}')
  wait_still area_of "$menu_area" "$scratch/menu.png" || fail "the File menu never came to rest"
  xdotool key p
  if ! wait_until named "Preferences"; then fail "no Preferences dialog"
  elif xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then fail "Preferences can be maximised"
  else echo "Preferences cannot be maximised"; fi
fi
exit $status
