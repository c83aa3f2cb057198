# shellcheck shell=bash
# What the Ardour test scripts share: the plug-in's files, a private Ardour home, the plug-in scanned
# into Ardour's cache, and Ardour's Lua session host run under gdb. Sourced by the scripts.

# The plug-in's shared library: inside the bundle for vst3, the plug-in itself for vst2.
ardour_module() { # TYPE PLUGIN
  if [[ $1 == vst3 ]]; then echo "$2/Contents/x86_64-linux/Ferrolun2.so"; else echo "$2"; fi
}

ardour_scanner() { # TYPE
  if [[ $1 == vst3 ]]; then echo /usr/lib/ardour7/ardour-vst3-scanner; else echo /usr/lib/ardour7/ardour-vst-scanner; fi
}

# Exits unless the session tools are installed and the plug-in is built.
ardour_require() { # TYPE PLUGIN
  command -v python3 >/dev/null || { echo "python3 is not installed (the checker needs it)"; exit 1; }
  command -v ardour7-lua >/dev/null || { echo "ardour7-lua is not installed (scripts/install-deps.sh installs Ardour)"; exit 1; }
  local scanner
  scanner=$(ardour_scanner "$1")
  [[ -x $scanner ]] || { echo "Ardour's scanner is not installed ($scanner)"; exit 1; }
  [[ -f $(ardour_module "$1" "$2") ]] || { echo "no built plug-in at $2"; exit 1; }
}

# Points HOME and the XDG folders into WORK, with the given Lua scripts where Ardour looks for them.
ardour_home() { # WORK [LUA_SCRIPT...]
  local work=$1
  shift
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7/scripts"
  (($# == 0)) || cp "$@" "$XDG_CONFIG_HOME/ardour7/scripts/"
}

# Runs Ardour's scanner on a copy of the plug-in in DIR, its output in LOG. A session only
# finds plug-ins in the scan cache, and Ardour takes a cache with the module's own time stamp as
# stale, so the copy is back-dated. The scanner exits 0 even when a scan fails: the cache file is the
# verdict. Prints the cache file; exits with the scanner's output when there is none.
ardour_scan() { # TYPE PLUGIN DIR LOG
  local copy
  copy=$3/$(basename "$2")
  cp -r "$2" "$copy"
  touch -d '2 seconds ago' "$(ardour_module "$1" "$copy")"
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$(ardour_scanner "$1")" -f -v "$copy" >"$4" 2>&1 || true
  find "$XDG_CACHE_HOME" -name "*.v${1#vst}i" | head -n 1 | grep . && return
  {
    echo "Ardour's scanner did not accept the plug-in:"
    cat "$4"
  } >&2
  exit 1
}

# Runs Ardour's Lua session host on ARGS under gdb for at most SECONDS, so that a crash leaves the
# crashing thread's stack in the output.
ardour_luasession() { # SECONDS ARGS...
  local seconds=$1
  shift
  (
    eval "$(grep '^export ' "$(command -v ardour7-lua)")"
    timeout "$seconds" gdb -batch -nx -q -return-child-result \
      -ex 'set pagination off' -ex 'set print thread-events off' -ex 'handle all nostop noprint pass' \
      -ex 'handle SIGSEGV SIGABRT SIGBUS SIGFPE SIGILL stop print nopass' -ex run \
      -ex bt -ex kill --args /usr/lib/ardour7/luasession "$@"
  )
}

# Whether the run in LOG crashed with a frame of the plug-in's library on the crashing stack.
ardour_plugin_crash() { # LOG
  grep -q 'received signal SIG' "$1" && sed -n '/received signal SIG/,$p' "$1" | grep -qi 'ferrolun2'
}
