#!/usr/bin/env bash
# Ardour's own scanner must accept the built plug-in and cache what it found.
#   ardour_scan.sh vst3 BUNDLE
#   ardour_scan.sh vst2 LIBRARY
set -euo pipefail
type=$1
plugin=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache

# Scan a copy: Ardour takes a cache with the module's own time stamp as stale.
case $type in
vst3)
  scanner=/usr/lib/ardour7/ardour-vst3-scanner
  copy=$work/Ferrolun2.vst3
  cp -r "$plugin" "$copy"
  touch -d '2 seconds ago' "$copy/Contents/x86_64-linux/Ferrolun2.so"
  cache_pattern='*.v3i'
  expected=(
    'uid="F2AEE70D00DE4F4E4B52564C4B563538"' 'name="Ferrolun2"' 'vendor="Korvel"' 'category="Fx|Dynamics"'
    'version="2.0.19"' 'sdk-version="VST 3.6.13"' 'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="2"'
  )
  ;;
vst2)
  scanner=/usr/lib/ardour7/ardour-vst-scanner
  copy=$work/Ferrolun2.so
  cp "$plugin" "$copy"
  touch -d '2 seconds ago' "$copy"
  cache_pattern='*.v2i'
  # The unique identifier KV58 as the number Ardour keeps.
  expected=(
    "id=\"$((0x4B563538))\"" 'name="Ferrolun2"' 'creator="Korvel"' 'category="Effect"' 'n_inputs="4"'
    'n_outputs="2"' 'is_instrument="0"' 'can_process_replace="1"' 'has_editor="1"'
  )
  ;;
*)
  echo "usage: ardour_scan.sh vst3|vst2 PLUGIN"
  exit 2
  ;;
esac
[[ -x $scanner ]] || { echo "Ardour's scanner is not installed ($scanner)"; exit 1; }

# The scanner exits 0 even when a scan fails: the cache file is the verdict.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -f -v "$copy" >"$work/scan.log" 2>&1 || true
cache=$(find "$XDG_CACHE_HOME" -name "$cache_pattern" | head -n 1)
if [[ -z $cache ]]; then
  echo "no cache file written; scanner said:"
  cat "$work/scan.log"
  exit 1
fi

fail=0
for field in "${expected[@]}"; do
  if ! grep -q -- "$field" "$cache"; then
    echo "missing in cache: $field"
    fail=1
  fi
done
if grep -qi "error\|exception\|crash" "$work/scan.log"; then
  echo "scanner reported a problem:"
  cat "$work/scan.log"
  fail=1
fi
((fail == 0)) && echo "Ardour accepted the $type plug-in"
[[ $fail -eq 0 ]] || { cat "$cache"; exit 1; }
