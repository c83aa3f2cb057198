#!/usr/bin/env bash
# In a headless Ardour session, the built plug-in (VST3 bundle or VST2 library) must ride a signal that
# steps between loud and quiet passages toward its target level, on a mono and on a stereo track.
#   ardour_session_ride.sh vst3 BUNDLE
#   ardour_session_ride.sh vst2 LIBRARY
set -euo pipefail
type=$1
plugin=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case $type in
vst3)
  scanner=/usr/lib/ardour7/ardour-vst3-scanner
  library=$plugin/Contents/x86_64-linux/Ferrolun2.so
  ;;
vst2)
  scanner=/usr/lib/ardour7/ardour-vst-scanner
  library=$plugin
  ;;
*)
  echo "usage: ardour_session_ride.sh vst3|vst2 PLUGIN"
  exit 2
  ;;
esac
command -v python3 >/dev/null || { echo "python3 is not installed (the checker needs it)"; exit 1; }
command -v ardour7-lua >/dev/null || { echo "ardour7-lua is not installed (scripts/install-deps.sh installs Ardour)"; exit 1; }
[[ -x $scanner ]] || { echo "Ardour's scanner is not installed ($scanner)"; exit 1; }
[[ -f $library ]] || { echo "no built plug-in at $plugin"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CONFIG_HOME/ardour7/export" "$work/plugins"
cp "$here/level_steps.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
cp "$here/export/float32.format" "$here/export/float32.preset" "$XDG_CONFIG_HOME/ardour7/export/"

# A session only finds plug-ins in the scan cache; Ardour takes a cache with the module's own
# time stamp as stale, so scan a back-dated copy.
copy=$work/plugins/$(basename "$plugin")
cp -r "$plugin" "$copy"
if [[ $type == vst3 ]]; then
  touch -d '2 seconds ago' "$copy/Contents/x86_64-linux/Ferrolun2.so"
else
  touch -d '2 seconds ago' "$copy"
fi
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f -v "$copy" >"$work/scan.log" 2>&1 || true
if ! find "$XDG_CACHE_HOME" -name '*.v[23]i' | grep -q .; then
  echo "Ardour's scanner did not accept the plug-in:"
  cat "$work/scan.log"
  exit 1
fi

# Ardour 7.3 aborts now and then on a corrupted heap in its export and session teardown, with or
# without any plug-in. A run is retried only when that is what happened: a run without the plug-in,
# one that got past the plug-in's removal (deactivated, removed and released), or one whose crash
# (caught by gdb) left no frame of the plug-in's library on the crashing stack. Any other crash, or a
# hang, while the plug-in was in the session fails the test at once.
ardour_env=$(grep '^export ' "$(command -v ardour7-lua)")
render() { # NAME CHANNELS with|without
  local name=$1 use=$3 try rc run
  for try in 1 2 3; do
    run=$work/$name-$try
    mkdir -p "$run/out"
    rc=0
    (
      eval "$ardour_env"
      timeout 75 gdb -batch -nx -q -return-child-result -ex 'set pagination off' -ex 'set print thread-events off' \
        -ex 'handle all nostop noprint pass' -ex 'handle SIGSEGV SIGABRT SIGBUS SIGFPE SIGILL stop print nopass' \
        -ex run -ex bt -ex kill --args /usr/lib/ardour7/luasession "$here/ride_session.lua" "$run/session" "$type" \
        "$work/plugins" "$here/level_steps.lua" "$run/out" "$@"
    ) >"$run/log" 2>&1 </dev/null || rc=$?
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
    grep -q 'received signal SIG' "$run/log" && ! sed -n '/received signal SIG/,$p' "$run/log" | grep -qi 'ferrolun2' &&
      own_crash=1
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
