#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server that lives as long as the command.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is missing: scripts/install-deps.sh --tests installs it" >&2; exit 1; }
# Xvfb picks a free display and writes its number once it accepts connections. -noreset: by
# default the server resets when its last client leaves and refuses connections meanwhile.
exec {xvfb_out}< <(exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
if ! read -r -u "$xvfb_out" display; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
"$@"
