#!/usr/bin/env bash
# Ardour's own scanner must accept the built plug-in and cache what it found.
#   ardour_scan.sh vst3 BUNDLE
#   ardour_scan.sh vst2 LIBRARY
set -euo pipefail
type=$1
plugin=$2

# shellcheck source=tests/ardour/ardour_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../ardour/ardour_common.sh"
case $type in
vst3)
  expected=(
    'uid="F2AEE70D00DE4F4E4B52564C4B563538"' 'name="Ferrolun2"' 'vendor="Korvel"' 'category="Fx|Dynamics"'
    'version="2.0.19"' 'sdk-version="VST 3.6.13"' 'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="2"'
  )
  ;;
vst2)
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
scanner=$(ardour_scanner "$type")
[[ -x $scanner ]] || { echo "Ardour's scanner is not installed ($scanner)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ardour_home "$work"
cache=$(ardour_scan "$type" "$plugin" "$work" "$work/scan.log")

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
