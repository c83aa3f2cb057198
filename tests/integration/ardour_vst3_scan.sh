#!/usr/bin/env bash
# Ardour's own VST3 scanner must accept the built bundle and cache its class.
#   ardour_vst3_scan.sh BUNDLE
set -euo pipefail
bundle=$1
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[[ -x $scanner ]] || { echo "Ardour's VST3 scanner is not installed ($scanner)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache

# Scan a copy: Ardour takes a cache with the module's own time stamp as stale.
cp -r "$bundle" "$work/Ferrolun2.vst3"
touch -d '2 seconds ago' "$work/Ferrolun2.vst3/Contents/x86_64-linux/Ferrolun2.so"

# The scanner exits 0 even when a scan fails: the cache file is the verdict.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f -v "$work/Ferrolun2.vst3" >"$work/scan.log" 2>&1 || true
cache=$(find "$XDG_CACHE_HOME" -name '*.v3i' | head -n 1)
if [[ -z $cache ]]; then
  echo "no cache file written; scanner said:"
  cat "$work/scan.log"
  exit 1
fi

fail=0
expect() {
  if ! grep -q -- "$1" "$cache"; then
    echo "missing in cache: $1"
    fail=1
  fi
}
expect 'uid="F2AEE70D00DE4F4E4B52564C4B563538"'
expect 'name="Ferrolun2"'
expect 'vendor="Korvel"'
expect 'category="Fx|Dynamics"'
expect 'version="2.0.19"'
expect 'sdk-version="VST 3.6.13"'
expect 'n_inputs="2"'
expect 'n_outputs="2"'
expect 'n_aux_inputs="2"'
if grep -qi "error\|exception\|crash" "$work/scan.log"; then
  echo "scanner reported a problem:"
  cat "$work/scan.log"
  fail=1
fi
((fail == 0)) && echo "Ardour accepted the bundle"
[[ $fail -eq 0 ]] || { cat "$cache"; exit 1; }
