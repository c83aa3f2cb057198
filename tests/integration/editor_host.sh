# Shared by the editor tests under X: the project's host runs `editor` in the background, takes
# commands on a pipe and writes its log; every wait is for a condition, bounded by a deadline.
# Source it, then: start_editor_host HOST PLUGIN LOG (HOST_ENV... in the environment of the call).
for tool in xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --tests" >&2; exit 1; }
done
[[ -n ${DISPLAY:-} ]] || { echo "no DISPLAY: run under tests/support/with_xvfb.sh" >&2; exit 1; }

work=$(mktemp -d)
host_pid=
log=
cleanup() {
  exec {to_host}>&- 2>/dev/null || true
  [[ -z $host_pid ]] || kill "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_editor_host() { # HOST PLUGIN LOG
  log=$3
  mkfifo "$work/commands"
  "$1" editor "$2" <"$work/commands" >"$log" 2>&1 &
  host_pid=$!
  exec {to_host}>"$work/commands"
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- host output:" >&2
  cat "$log" >&2
  exit 1
}

# Waits until the condition (a command) holds; fails after the deadline.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    kill -0 "$host_pid" 2>/dev/null || fail "the host ended while waiting for $what"
    sleep 0.05
  done
}
log_has() { grep -Eq "$1" "$log"; }
say() { echo "$1" >&"$to_host"; }
# Pixels that differ (beyond a small fuzz) between two images of the same size.
differing_pixels() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1; }
