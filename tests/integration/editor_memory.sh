#!/usr/bin/env bash
# What a host's process holds of the editor, measured on the built VST2 library in the project's
# VST2 host, which takes `close`, `open` and `remove` on its standard input (run it under
# tests/support/with_xvfb.sh; it measures and reports, it checks nothing):
#   editor_memory.sh <ferrolun2-vst2host> <Ferrolun2.so> [CYCLES]
# The resident memory (RSS, with its anonymous and file-backed parts) after the first open, after
# closing, after CYCLES more closes and opens (100), once the artwork went after the last close, and
# just after the plug-in was removed, with the artwork decoded again before.
set -euo pipefail
host=$1 plugin=$2 cycles=${3:-100}
source "$(dirname "${BASH_SOURCE[0]}")/editor_host.sh"
start_editor_host "$host" "$plugin" "$work/editor.log"

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$host_pid/status"; }
report() { # WHAT
  awk -v what="$1" '/^VmRSS/ { r = $2 } /^RssAnon/ { a = $2 } /^RssFile/ { f = $2 }
    END { printf "%-34s %7.1f MB (anonymous %.1f, file %.1f)\n", what, r / 1024, a / 1024, f / 1024 }' \
    "/proc/$host_pid/status"
}
count() { grep -c "$1" "$log" || true; }
opened() { (($(count '^attached ') >= $1)); }
closed() { (($(count '^closed ') >= $1)); }

n=1
close_editor() {
  say close
  wait_for "the editor to close" closed "$n"
}
open_editor() {
  n=$((n + 1))
  say open
  wait_for "the editor to open again" opened "$n"
}
settle() { sleep 0.5; } # the editor's first frames

wait_for "the editor to open" opened 1
settle
report "after the first open"
close_editor
report "after closing"
open_editor
settle
before=$(rss_kb)
for ((i = 0; i < cycles; i++)); do
  close_editor
  open_editor
done
settle
after=$(rss_kb)
report "after $cycles more closes and opens"
echo "growth over $cycles closes and opens: $(((after - before))) kB"

close_editor
closed_kb=$(rss_kb)
start=$SECONDS
artwork_gone() { (($(rss_kb) < closed_kb - 51200)); }
wait_for "the artwork to go" artwork_gone
report "once the artwork went ($((SECONDS - start)) s)"

open_editor
close_editor
say remove
wait_for "the plug-in to go" log_has '^removed '
report "just after the plug-in went"
say quit
