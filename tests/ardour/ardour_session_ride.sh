#!/usr/bin/env bash
# In a headless Ardour session, the built plug-in (VST3 bundle or VST2 library) must ride a signal that
# steps between loud and quiet passages toward its target level, on a mono and on a stereo track.
#   ardour_session_ride.sh vst3 BUNDLE
#   ardour_session_ride.sh vst2 LIBRARY
set -euo pipefail
type=$1
plugin=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/ardour/ardour_common.sh
source "$here/ardour_common.sh"
[[ $type == vst3 || $type == vst2 ]] || { echo "usage: ardour_session_ride.sh vst3|vst2 PLUGIN"; exit 2; }
ardour_require "$type" "$plugin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ardour_home "$work" "$here/level_steps.lua"
mkdir -p "$work/plugins"
ardour_scan "$type" "$plugin" "$work/plugins" "$work/scan.log" >/dev/null

# Ardour 7.3 aborts now and then on a corrupted heap in its export and session teardown, with or
# without any plug-in. A run is retried only when that is what happened: a run without the plug-in,
# one that got past the plug-in's removal (deactivated, removed and released), or one whose crash
# (caught by gdb) left no frame of the plug-in's library on the crashing stack. Any other crash, or a
# hang, while the plug-in was in the session fails the test at once.
render() { # NAME CHANNELS with|without
  local name=$1 use=$3 try rc run
  for try in 1 2 3; do
    run=$work/$name-$try
    mkdir -p "$run/out"
    rc=0
    ardour_luasession 75 "$here/ride_session.lua" "$run/session" "$type" "$work/plugins" "$here/level_steps.lua" \
      "$run/out" "$@" >"$run/log" 2>&1 </dev/null || rc=$?
    local exported=0 past_plugin=0
    grep -q "^ride: $name: exported" "$run/log" && [[ -s $run/out/$name.wav ]] && exported=1
    [[ $use == without ]] || grep -q "^ride: $name: removed the plug-in" "$run/log" && past_plugin=1
    if ((exported && past_plugin)); then
      ((rc == 0)) || echo "Ardour ended $name with exit $rc after the plug-in was gone (its own teardown)"
      grep '^ride: ' "$run/log" | sed 's/^ride: /  /'
      cp "$run/out/$name.wav" "$work/out/"
      return 0
    fi
    local own_crash=0
    ardour_own_crash "$run/log" && own_crash=1
    if ((!past_plugin && !own_crash)); then
      echo "Ardour failed (exit $rc) while the plug-in was in the session ($name); the end of its log:"
      tail -n 30 "$run/log" | sed 's/^/    /'
      return 1
    fi
    echo "Ardour run $try of 3 for $name crashed in its own code (exit $rc); the end of its log:"
    tail -n 20 "$run/log" | sed 's/^/    /'
  done
  echo "no Ardour run for $name completed its export in 3 tries"
  return 1
}

mkdir -p "$work/out"
render mono-dry 1 without
render mono-wet 1 with
render stereo-dry 2 without
render stereo-wet 2 with

fail=0
python3 "$here/check_ride.py" "$here/level_steps.lua" "$work/out/mono-dry.wav" "$work/out/mono-wet.wav" 1 mono || fail=1
python3 "$here/check_ride.py" "$here/level_steps.lua" "$work/out/stereo-dry.wav" "$work/out/stereo-wet.wav" 2 stereo || fail=1
exit $fail
