# shellcheck shell=bash
# Ardour's own GUI on the display in DISPLAY (a private Xvfb): its configuration, its start on a
# saved session and the steps a user takes with the mouse and the keyboard. There is no window
# manager: windows have no title bar, and keys go to the window under the pointer. Every wait is for
# a condition, bounded by a deadline; a step that cannot be done fails the test, names the step and
# leaves a screenshot. Sourced by the Ardour test scripts after ardour_common.sh and ardour_home.

gui_pid=
gui_log=
gui_shots=

# Exits unless the GUI and the X tools are there.
ardour_gui_require() {
  [[ -n ${DISPLAY:-} ]] || { echo "no DISPLAY: run under tests/support/with_xvfb.sh"; exit 1; }
  command -v ardour >/dev/null || { echo "ardour is not installed (scripts/install-deps.sh --tests)"; exit 1; }
  local tool
  for tool in xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --tests"; exit 1; }
  done
}

# Ardour's configuration in the private home: no first-run wizard, no Audio/MIDI dialog (the Dummy
# backend starts at once, 48 kHz, 1024 frames), LXVST plug-ins from PLUGIN_DIR as scanned; the
# session in SESSION_DIR opens on the mixer (a key pressed while Ardour still sets up its windows
# can be lost).
ardour_gui_config() { # PLUGIN_DIR SESSION_DIR
  cat >"$2/instant.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <Main current-tab="mixer"/>
</instant>
EOF
  mkdir -p "$XDG_CONFIG_HOME/ardour7"
  : >"$XDG_CONFIG_HOME/ardour7/.a7"
  cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="plugin-path-lxvst" value="$1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device=""
          sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input=""
          lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
}

# Starts Ardour on SESSION_FILE, its output in LOG; failed steps leave their screenshot in SHOTS.
ardour_gui_start() { # SESSION_FILE LOG SHOTS
  gui_log=$2 gui_shots=$3
  mkdir -p "$gui_shots"
  rm -f "$gui_shots/ardour-gui-failed.png" # what an earlier run left
  ardour -n -a "$1" >"$gui_log" 2>&1 </dev/null &
  gui_pid=$!
}

ardour_gui_stop() {
  [[ -n $gui_pid ]] || return 0
  kill "$gui_pid" 2>/dev/null || true
  local deadline=$((SECONDS + 10))
  while kill -0 "$gui_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
  kill -KILL "$gui_pid" 2>/dev/null || true
  wait "$gui_pid" 2>/dev/null || true
  gui_pid=
}

gui_fail() { # STEP
  local shot=$gui_shots/ardour-gui-failed.png
  import -window root "$shot" 2>/dev/null || shot="(no screenshot)"
  echo "FAIL: $1"
  echo "  the screen then: $shot"
  echo "  the end of Ardour's output:"
  tail -n 20 "$gui_log" | sed 's/^/    /'
  ardour_gui_stop
  exit 1
}

# Waits until the command holds; fails the step after SECONDS, or at once when Ardour has ended.
gui_wait_for() { # WHAT SECONDS COMMAND...
  local what=$1 deadline=$((SECONDS + $2))
  shift 2
  until "$@"; do
    kill -0 "$gui_pid" 2>/dev/null || gui_fail "Ardour ended while waiting for $what"
    ((SECONDS < deadline)) || gui_fail "timed out waiting for $what"
    sleep 0.05
  done
}

# Whether a visible window's name matches the pattern; the first such window's id goes to
# gui_found. xdotool ends with an X error when a window it looks at goes away meanwhile, which
# Ardour's own windows do while it starts: only a wait asks it to search.
gui_found=
gui_find_window() { # PATTERN
  gui_found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || gui_found=
  [[ -n $gui_found ]]
}

# The screen's colour at X,Y as "R G B".
gui_pixel() { # X Y
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Whether the screen at X,Y is clearly red (what Ardour's processor boxes show for a plug-in).
gui_red_at() { # X Y
  local r g b
  read -r r g b <<<"$(gui_pixel "$1" "$2")"
  [[ -n $b ]] && ((r > g + 30 && r > b + 30))
}

# The window a plug-in embeds in Ardour's plug-in window WINDOW: three levels below it, under
# Ardour's GTK socket and the window of Ardour's VST GUI loop.
gui_embedded_window() { # WINDOW
  xwininfo -tree -id "$1" 2>/dev/null | awk '
    /^ *0x[0-9a-f]+ / {
      match($0, /^ */)
      if (!top) top = RLENGTH
      if (RLENGTH == top + 6) { print $1; exit }
    }'
}

gui_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# A fingerprint of what WINDOW shows in the rectangle (W x H at X,Y in the window).
gui_region() { # WINDOW W H X Y
  local pixels
  pixels=$(import -window "$1" -crop "$2x$3+$4+$5" -depth 8 rgb:- 2>/dev/null | md5sum) || return 0
  echo "${pixels%% *}"
}

# Whether WINDOW shows more than a few colours in the rectangle: it has been drawn.
gui_region_drawn() { # WINDOW W H X Y
  local colours
  colours=$(import -window "$1" -crop "$2x$3+$4+$5" -format '%k' info:- 2>/dev/null)
  [[ -n $colours ]] && ((colours > 8))
}

# Whether the window's embedded editor is there and shown; its id goes to gui_found.
gui_find_editor() { # WINDOW
  gui_found=$(gui_embedded_window "$1")
  [[ -n $gui_found ]] && gui_viewable "$gui_found"
}

gui_region_differs() { # FINGERPRINT WINDOW W H X Y
  local now
  now=$(gui_region "${@:2}")
  [[ -n $now && $now != "$1" ]]
}

# The rectangle of a window on the screen, as "X Y W H".
gui_geometry() { # WINDOW
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

# A point on the screen inside the window MAIN and outside the window OTHER, as "X Y": right of,
# below, left of or above OTHER. GTK opens a window centred on the pointer; keys go to the window
# under the pointer.
gui_free_point() { # MAIN OTHER
  local mx my mw mh ox oy ow oh sw sh point x y
  read -r mx my mw mh <<<"$(gui_geometry "$1")"
  read -r ox oy ow oh <<<"$(gui_geometry "$2")"
  read -r sw sh <<<"$(xdotool getdisplaygeometry)"
  ((mw = (mx + mw < sw ? mx + mw : sw) - mx, mh = (my + mh < sh ? my + mh : sh) - my))
  for point in "$((ox + ow + 30)) $((oy + 30))" "$((ox + 30)) $((oy + oh + 30))" "$((ox - 30)) $((oy + 30))" \
    "$((ox + 30)) $((oy - 30))"; do
    read -r x y <<<"$point"
    if ((x >= mx + 10 && x < mx + mw - 10 && y >= my + 10 && y < my + mh - 10)); then
      echo "$x $y"
      return
    fi
  done
}

# Whether FILE was replaced since it had the inode: Ardour saves into a new file and renames it,
# so a new inode is a whole file.
gui_file_replaced() { # FILE INODE
  [[ $(stat -c '%i' "$1" 2>/dev/null) != "$2" ]]
}
