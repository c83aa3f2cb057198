#!/usr/bin/env bash
# Headless Ardour sessions around the built plug-in, each checked against what it must show:
#   ardour_plugin_session.sh params    vst3|vst2 PLUGIN       the parameters, their automation lanes and
#                                                             the saved session carry their whole names
#   ardour_plugin_session.sh write     vst3 BUNDLE VST3HOST   Write mode records Out:Gain that follows the ride
#   ardour_plugin_session.sh read      vst3 BUNDLE VST3HOST   Read mode renders a drawn Out:Gain curve
#   ardour_plugin_session.sh sidechain vst3 BUNDLE            Follow mode rides a mono track to its key
#   ardour_plugin_session.sh reload    vst3|vst2 PLUGIN       a saved session reloads its settings and audio,
#                                                             also from the plug-in's chunk alone
#   ardour_plugin_session.sh ride      vst3|vst2 PLUGIN       a level-step signal is ridden toward the target
#                                                             on a mono and a stereo track
#   ardour_plugin_session.sh preset    vst2 PLUGIN VST2HOST SHOTS
#                                                             in Ardour's GUI (under Xvfb), the editor's "next"
#                                                             button recalls a preset, and the session Ardour
#                                                             saves keeps the plug-in's new values as its own
# The audio judged is the plug-in's own output as a tap right after it kept it by transport position
# (output_tap.lua); any sample of it that is not finite or beyond the tap's bound fails the test.
set -euo pipefail
check=$1
type=$2
plugin=$(realpath "$3")
host=${4:-}
shots=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/ardour/ardour_common.sh
source "$here/ardour_common.sh"
[[ $type == vst3 || $type == vst2 ]] || { echo "unknown plug-in type $type"; exit 2; }
ardour_require "$type" "$plugin"
[[ -z $host || -x $host ]] || { echo "no project host at $host"; exit 1; }

# The checkers import each other; no byte code in the source tree.
export PYTHONDONTWRITEBYTECODE=1
work=$(mktemp -d)
trap '[[ -n ${FERROLUN2_KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
ardour_home "$work" "$here/level_steps.lua" "$here/steady_tone.lua" "$here/output_tap.lua"
mkdir -p "$work/plugins" "$work/out"
ardour_scan "$type" "$plugin" "$work/plugins" "$work/scan.log" >/dev/null

# One Ardour run of a task, under gdb so that a crash leaves the crashing thread's stack. Its results
# count only when the script got to its end ("session: done"), and it runs once: any crash, hang or
# error before that fails the test. The script leaves with the engine still running, and Ardour 7.3
# now and then crashes in that teardown in its own code; such a crash after the end is reported and
# judged by what was printed before it, unless the plug-in's library is on the crashing stack.
session() { # TASK SESSION_NAME SECONDS
  local task=$1 name=$2 seconds=$3 rc=0
  local log=$work/$name-$task.log
  # A task that makes its session starts from nothing.
  [[ $task == reload ]] || rm -rf "${work:?}/$name"
  ardour_luasession "$((seconds + 90))" "$here/plugin_session.lua" "$task" "$work/$name" "$name" "$type" \
    "$work/plugins" "$work/out" "$seconds" >"$log" 2>&1 </dev/null || rc=$?
  if ! grep -q "^session: done $task" "$log"; then
    echo "Ardour did not finish the $task session (exit $rc); the end of its log:"
    tail -n 40 "$log" | sed 's/^/    /'
    exit 1
  fi
  if ardour_plugin_crash "$log"; then
    echo "Ardour crashed after the $task session with the plug-in on the crashing stack:"
    sed -n '/received signal SIG/,$p' "$log" | head -n 20 | sed 's/^/    /'
    exit 1
  fi
  if grep -q 'received signal SIG' "$log"; then
    echo "  (Ardour crashed after the script's end, in its own code:"
    sed -n '/received signal SIG/,$p' "$log" | grep '^#[0-4] ' | sed 's/^/    /'
    echo "  )"
  fi
  grep '^session: ' "$log" | grep -v '^session: \(event\|curve\) ' | sed 's/^session: /  /'
}

checker=$here/check_session.py
case $check in
params)
  session params params 1
  python3 "$checker" params "$type" "$work/params-params.log" "$work/params/params.ardour"
  ;;
write)
  [[ -n $host ]] || { echo "write needs the project's VST3 host"; exit 2; }
  # Four passages of the level steps (12 s of rolling in real time); the host rides the same signal.
  seconds=12
  session write write "$seconds"
  python3 "$checker" steps-wav "$here/level_steps.lua" "$seconds" "$work/steps.wav"
  "$host" render "$plugin" "$work/steps.wav" --block 1024 --param "Gain Automation Mode=Write" \
    -o "$work/host.wav" >"$work/host.log"
  python3 "$checker" write "$work/write-write.log" "$here/level_steps.lua" "$seconds" "$work/out/write.wav" \
    "$work/steps.wav" "$work/host.wav"
  ;;
read)
  [[ -n $host ]] || { echo "read needs the project's VST3 host"; exit 2; }
  seconds=18
  session read read "$seconds"
  python3 "$checker" steps-wav "$here/level_steps.lua" "$seconds" "$work/steps.wav"
  # The same line the session draws, from its first value to its last over the whole signal.
  line=$(grep '^session: drawn ' "$work/read-read.log" | awk '{print $4}' | paste -sd:)
  "$host" render "$plugin" "$work/steps.wav" --block 1024 --param "Gain Automation Mode=Read" \
    --automate "Out:Gain=$line" -o "$work/host.wav" >"$work/host.log"
  python3 "$checker" read "$work/read-read.log" "$here/level_steps.lua" "$work/out/read.wav" "$work/steps.wav" "$work/host.wav"
  ;;
sidechain)
  session sidechain sidechain 18
  python3 "$checker" sidechain "$here/level_steps.lua" "$here/steady_tone.lua" "$work/out/sidechain.wav"
  ;;
reload)
  session save saved 18
  # The same session twice: as Ardour saved it, and without Ardour's own stored parameter values.
  cp -r "$work/saved" "$work/chunk-only"
  mv "$work/chunk-only/saved.ardour" "$work/chunk-only/chunk-only.ardour"
  python3 "$checker" strip "$work/chunk-only/chunk-only.ardour"
  session reload saved 18
  mv "$work/out/reloaded.wav" "$work/out/saved-reloaded.wav"
  session reload chunk-only 18
  mv "$work/out/reloaded.wav" "$work/out/chunk-only-reloaded.wav"
  fail=0
  for name in saved chunk-only; do
    [[ $name == saved ]] && echo "as saved:" || echo "from the chunk alone:"
    python3 "$checker" reload "$work/saved-save.log" "$work/$name-reload.log" "$work/out/saved.wav" \
      "$work/out/$name-reloaded.wav" || fail=1
  done
  exit $fail
  ;;
preset)
  [[ $type == vst2 && -n $host && -n $shots ]] || { echo "preset needs the VST2 library, the project's VST2 host and a screenshot folder"; exit 2; }
  # shellcheck source=tests/ardour/ardour_gui.sh
  source "$here/ardour_gui.sh"
  ardour_gui_require
  session editor preset 0
  file=$work/preset/preset.ardour
  cp "$file" "$work/before.ardour"
  ardour_gui_config "$work/plugins" "$work/preset"
  trap 'ardour_gui_stop; [[ -n ${FERROLUN2_KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
  ardour_gui_start "$file" "$work/gui.log" "$shots"
  trap 'gui_fail "the step \"$BASH_COMMAND\" failed"' ERR
  gui_wait_for "Ardour's main window" 60 gui_find_window '^preset - Ardour$'
  main=$gui_found
  # The mixer's strip of the track: the plug-in is its first processor.
  gui_wait_for "the mixer to show the plug-in's processor at 330,215" 20 gui_red_at 330 215
  xdotool mousemove 330 215 click --repeat 2 --delay 80 1
  gui_wait_for "the plug-in's window (double click on its processor)" 20 gui_find_window '^main: Ferrolun2 '
  window=$gui_found
  gui_wait_for "the plug-in's editor in its window" 20 gui_find_editor "$window"
  editor=$gui_found
  # Keys go to the window under the pointer: between the steps it rests on Ardour's main window.
  read -r -a rest <<<"$(gui_free_point "$main" "$window")"
  ((${#rest[@]} == 2)) || gui_fail "no place on Ardour's main window outside the plug-in's window"
  xdotool mousemove "${rest[@]}"
  # The preset bar's name field: drawn before the click, changed by it.
  name=(150 22 232 14)
  gui_wait_for "the editor's first frame" 20 gui_region_drawn "$editor" "${name[@]}"
  shown=$(gui_region "$editor" "${name[@]}")
  xdotool mousemove --window "$editor" 440 26 click 1 mousemove "${rest[@]}"
  gui_wait_for "the preset name to change (a click on the editor's next button)" 10 \
    gui_region_differs "$shown" "$editor" "${name[@]}"
  import -window root "$shots/ardour-preset-next.png"
  # Saving calls into the plug-in on Ardour's GUI thread: Ardour fetches the chunk, the plug-in tells
  # it the values on the way out, and then Ardour writes its controllables.
  inode=$(stat -c '%i' "$file")
  xdotool key ctrl+s
  gui_wait_for "Ardour to save the session (Ctrl+S)" 20 gui_file_replaced "$file" "$inode"
  ardour_gui_stop
  trap - ERR
  python3 "$checker" preset "$work/before.ardour" "$file" "$host" "$plugin"
  ;;
ride)
  # The generator's whole schedule.
  session ride ride 18
  fail=0
  for layout in mono:1 stereo:2; do
    python3 "$here/check_ride.py" "$here/level_steps.lua" "$work/out/${layout%:*}-dry.wav" "$work/out/${layout%:*}-wet.wav" \
      "${layout#*:}" "${layout%:*}" || fail=1
  done
  exit $fail
  ;;
*)
  echo "unknown check $check"
  exit 2
  ;;
esac
