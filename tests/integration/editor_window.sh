#!/usr/bin/env bash
# The editor in a real X11 window: the project's host attaches the plug-in's editor view under a
# private Xvfb server (tests/support/with_xvfb.sh), and the test looks at the screen and drives the
# pointer with xdotool. Every wait is for a condition, bounded by a deadline.
#   editor_window.sh vst3 <ferrolun2-vst3host> <Ferrolun2.vst3> <reference.png> <artefact dir>
#   editor_window.sh vst2 <ferrolun2-vst2host> <Ferrolun2.so> <reference.png> <artefact dir>
# FERROLUN2_UPDATE_REFERENCE=1 writes the screenshot as the new reference.
set -euo pipefail
format=$1 host=$2 plugin=$3 reference=$4 artefacts=$5
source "$(dirname "${BASH_SOURCE[0]}")/editor_host.sh"
mkdir -p "$artefacts"
start_editor_host "$host" "$plugin" "$artefacts/editor-$format.log"

wait_for "the editor to attach" log_has '^attached '
read -r _ width height _ < <(grep '^attached ' "$log")
[[ $width == 626 && $height == 504 ]] || fail "the editor attached at ${width}x${height}, not 626x504"

# The screen shows the editor at the top-left corner (no window manager): compare it with the
# reference, allowing a small share of pixels to differ (font rendering, meters).
shot=$artefacts/editor-$format.png
total=$((width * height))
allowed=$((total / 100))
differing() { differing_pixels "$reference" "$shot"; }
shot_matches() {
  import -window root -crop "${width}x${height}+0+0" +repage "$shot"
  [[ -f $reference ]] || return 1
  local n
  n=$(differing) || true
  [[ $n =~ ^[0-9]+$ ]] && ((n <= allowed))
}
if [[ ${FERROLUN2_UPDATE_REFERENCE:-0} == 1 ]]; then
  sleep 1 # the first frames are drawn; a new reference is checked by eye
  import -window root -crop "${width}x${height}+0+0" +repage "$reference"
  echo "wrote $reference"
fi
wait_for "the screen to show the editor as the reference does" shot_matches

# The release knob: its centre in the layout, dragged upwards.
knob_x=251 knob_y=286
release_id=6
xdotool mousemove $knob_x $knob_y mousedown 1 mousemove $knob_x $((knob_y - 20)) mousemove $knob_x $((knob_y - 40)) mouseup 1
wait_for "the knob's edit to reach the host" log_has "^edit end $release_id\$"
log_has "^edit begin $release_id\$" || fail "the edit came without its begin"
value=$(grep -E "^edit perform $release_id " "$log" | tail -1 | cut -d' ' -f4)
[[ -n $value ]] || fail "no value arrived for the release knob"

if [[ $format == vst3 ]]; then
  # The host's content scale: the editor grows with it and asks the host for its new size.
  say "content-scale 1.5"
  wait_for "the editor to grow with the content scale" log_has '^resize 939 756$'
  say "content-scale 1"
  wait_for "the editor to return to its size" log_has '^resize 626 504$'
fi

# The plug-in menu: a click on its button opens it, drawn inside the editor; the keyboard walks it
# from the bottom: "Fixed GUI Scale", then "Set min GUI scale", which halves the editor.
menu_shot=$artefacts/editor-$format-menu.png
open_menu() { # X Y W H: clicks the menu button at (X, Y) of an editor of W x H pixels
  local before=$work/before-menu.png
  import -window root -crop "${3}x${4}+0+0" +repage "$before"
  xdotool mousemove "$1" "$2" click 1
  menu_drawn() {
    import -window root -crop "${3}x${4}+0+0" +repage "$menu_shot"
    local n
    n=$(differing_pixels "$before" "$menu_shot") || true
    [[ $n =~ ^[0-9]+$ ]] && ((n > $3 * $4 / 100))
  }
  wait_for "the plug-in menu to open" menu_drawn "$@"
}
open_menu 210 26 "$width" "$height"
xdotool key Up Up Return
wait_for "the minimum GUI scale to halve the editor" log_has '^resize 313 252$'
# At half size the menu button is at half its place: open the menu again, "Reset GUI scale".
full_size_before=$(grep -c '^resize 626 504$' "$log" || true)
back_to_full_size() { (($(grep -c '^resize 626 504$' "$log") > full_size_before)); }
open_menu 105 13 313 252
xdotool key Up Up Up Return
wait_for "the reset to bring the editor back to its size" back_to_full_size

# The corner resizer: a drag outwards scales the editor, and the host is asked for the new size.
resizes=$(grep -c '^resize ' "$log" || true)
more_resizes() { (($(grep -c '^resize ' "$log") > resizes)); }
xdotool mousemove 618 496 mousedown 1 mousemove 700 560 mousemove 780 630 mouseup 1
wait_for "a resize request from the corner resizer" more_resizes
read -r _ new_width new_height < <(grep '^resize ' "$log" | tail -1)
((new_width > width && new_height > height)) || fail "the resizer shrank the editor to ${new_width}x${new_height}"

say close
wait_for "the view to close" log_has '^closed '
log_has '^closed clean' || fail "the view left something behind: $(grep '^closed ' "$log")"
say quit
wait "$host_pid" || fail "the host ended with an error"
echo "PASS: $format editor window ($(differing) of $total pixels differ from the reference)"
