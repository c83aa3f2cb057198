#!/usr/bin/env bash
# The preset file dialogs in a real X11 window: a stand-in "zenity" first on PATH waits until the test
# lets it answer. While it waits, the host's loop keeps turning: a parameter set by the host repaints
# the editor, a knob dragged in the editor reaches the host, and a second "Save preset ..." starts no
# second dialog. Once it answers, the preset is saved. A dialog left open when the editor closes (and,
# in VST2, when the host removes the plug-in) is ended: its processes are gone and reaped, its pipe
# closed, and nothing is written.
#   editor_dialog.sh vst3 <ferrolun2-vst3host> <Ferrolun2.vst3> <artefact dir>
#   editor_dialog.sh vst2 <ferrolun2-vst2host> <Ferrolun2.so> <artefact dir>
set -euo pipefail
format=$1 host=$2 plugin=$3 artefacts=$4
source "$(dirname "${BASH_SOURCE[0]}")/editor_host.sh"
mkdir -p "$artefacts" "$work/bin" "$work/data" "$work/saved"

# The stand-in: it records its start, starts a child of its own (which must end with it), and waits
# for the release file; then it answers with the path in the answer file.
cat >"$work/bin/zenity" <<EOF
#!/bin/sh
echo "\$\$ \$*" >> '$work/dialogs.log'
sleep 600 &
echo \$! > '$work/dialog-child.pid'
while [ ! -e '$work/release' ]; do sleep 0.05; done
rm -f '$work/release'
cat '$work/answer'
EOF
chmod +x "$work/bin/zenity"
export PATH="$work/bin:$PATH" XDG_DATA_HOME="$work/data"
start_editor_host "$host" "$plugin" "$artefacts/dialog-$format.log"

wait_for "the editor to attach" log_has '^attached '
dialogs() { [[ -f $work/dialogs.log ]] && wc -l <"$work/dialogs.log" || echo 0; }
has_dialogs() { (($(dialogs) == $1)); }
dialog_pid() { tail -1 "$work/dialogs.log" | cut -d' ' -f1; }
ended() { [[ ! -e /proc/$1 ]] || [[ $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) == Z ]]; }
reaped() { ! kill -0 "$1" 2>/dev/null; }
pipes() { find "/proc/$host_pid/fd" -lname 'pipe:*' 2>/dev/null | wc -l; }
zombies() { ps --ppid "$host_pid" -o stat= | grep -c '^Z' || true; }
shot() { import -window root -crop "${3}x${4}+${1}+${2}" +repage "$5"; }

# The preset menu, walked by the keyboard from its bottom: "Factory", "Save as default", then
# "Save preset ..." (three up) and "Load preset ..." (six up).
pick_preset_item() { # UPS
  local before=$work/before-menu.png now=$work/menu.png
  shot 0 0 626 504 "$before"
  xdotool mousemove 300 25 click 1
  menu_drawn() {
    shot 0 0 626 504 "$now"
    local n
    n=$(differing_pixels "$before" "$now") || true
    [[ $n =~ ^[0-9]+$ ]] && ((n > 626 * 504 / 100))
  }
  wait_for "the preset menu to open" menu_drawn
  local keys=()
  for ((i = 0; i < $1; ++i)); do keys+=(Up); done
  xdotool key "${keys[@]}" Return
}

sleep 0.5 # the first frames
pipes_before=$(pipes)
pick_preset_item 3
wait_for "the save dialog to start" has_dialogs 1
wait_for "the dialog's own child" test -s "$work/dialog-child.pid"
first=$(dialog_pid)
(($(pipes) == pipes_before + 1)) || fail "the open dialog holds $(($(pipes) - pipes_before)) pipes"

# The host's loop turns while the dialog waits: a value the host sets moves the target fader on the
# screen, and a knob dragged in the editor reaches the host.
shot 25 80 70 382 "$work/fader-before.png"
say "param 8 0.95"
fader_moved() {
  shot 25 80 70 382 "$work/fader-now.png"
  local n
  n=$(differing_pixels "$work/fader-before.png" "$work/fader-now.png") || true
  [[ $n =~ ^[0-9]+$ ]] && ((n > 100))
}
wait_for "the editor to repaint the fader the host moved" fader_moved
xdotool mousemove 251 286 mousedown 1 mousemove 251 266 mousemove 251 246 mouseup 1
wait_for "the knob's edit to reach the host" log_has '^edit end 6$'
pick_preset_item 3
sleep 0.5
has_dialogs 1 || fail "a second dialog started while one was open: $(cat "$work/dialogs.log")"

# The stand-in answers: the preset is saved where it says.
echo "$work/saved/Held Ride" >"$work/answer"
touch "$work/release"
wait_for "the preset to be saved" test -s "$work/saved/Held Ride.kvp"
grep -q PresetXMLTree "$work/saved/Held Ride.kvp" || fail "the saved file is no preset file"
wait_for "the answered dialog to be reaped" reaped "$first"
(($(pipes) == pipes_before)) || fail "the answered dialog left its pipe open"

# A save dialog left open when the editor closes ends with it, and nothing is written.
ends_with() { # COMMAND LOG_LINE
  local count=$(($(dialogs) + 1))
  echo "$work/saved/Never" >"$work/answer"
  pick_preset_item 3
  wait_for "the load dialog to start" has_dialogs "$count"
  local pid child
  pid=$(dialog_pid)
  wait_for "the dialog's own child" test -s "$work/dialog-child.pid"
  child=$(cat "$work/dialog-child.pid")
  say "$1"
  wait_for "the host to answer $1" log_has "$2"
  # Killed at once, reaped once it has ended: the host's UI thread does not wait for it.
  wait_for "the dialog process $pid to be reaped after $1" reaped "$pid"
  wait_for "the dialog's child to end after $1" ended "$child"
  (($(zombies) == 0)) || fail "the host has zombie children after $1"
  (($(pipes) == pipes_before)) || fail "a pipe stayed open after $1"
}
rm -f "$work/dialog-child.pid"
ends_with close '^closed '
log_has '^closed clean' || fail "the view left something behind: $(grep '^closed ' "$log")"
if [[ $format == vst2 ]]; then
  # The host removes the plug-in while its editor and a dialog are open.
  say open
  reopened() { (($(grep -c '^attached ' "$log") == 2)); }
  wait_for "the editor to open again" reopened
  sleep 0.5
  rm -f "$work/dialog-child.pid"
  ends_with remove '^removed'
fi
[[ ! -e $work/saved/Never.kvp ]] || fail "a file was written by an ended dialog"
say quit
wait "$host_pid" || fail "the host ended with an error"
host_pid=
echo "PASS: $format file dialogs beside the editor ($(dialogs) dialogs)"
