#!/usr/bin/env bash
# What each deliverable shows a host of its symbols: the dynamic symbols it defines are its entry
# points (and, in the AAX library, the utility modules' interface), and none of its own calls goes
# through a relocation to a function it defines itself, which a host could interpose.
#   deliverable_symbols.sh vst3 <Ferrolun2.so> vst2 <Ferrolun2.so> aax <Ferrolun2-aax.so>
set -euo pipefail
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

acf='ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent ACFRegisterPlugin ACFShutdown ACFStartup'
utility='^(ChannelBuffers|ProcessorList|XmlTree)::|^(Sinc|ComplexFFT|RealFFT|PolarToRect|RectToPolar|KaiserWindow|MakeWindow|FindFirstEmptyText)\('

while (($# >= 2)); do
  format=$1 library=$2
  shift 2
  [[ -f $library ]] || { fail "$format: no library at $library"; continue; }
  defined=$(nm -DC --defined-only "$library" | cut -d' ' -f3-)
  case $format in
  vst3) expected='ExitDll GetPluginFactory InitDll ModuleEntry ModuleExit' ;;
  vst2) expected='VSTPluginMain main' ;;
  aax) expected=$acf ;;
  *)
    fail "unknown format $format"
    continue
    ;;
  esac
  others=$defined
  [[ $format == aax ]] && others=$(grep -Ev "$utility" <<<"$defined" || true)
  [[ $(sort <<<"$others" | xargs) == "$expected" ]] ||
    fail "$format exports other symbols than $expected:"$'\n'"$defined"
  if [[ $format == aax ]]; then
    for module in 'ChannelBuffers::Allocate(' 'ProcessorList::Run(' 'ComplexFFT(' 'MakeWindow(' 'XmlTree::Parse('; do
      grep -qF "$module" <<<"$defined" || fail "aax does not export its utility interface: $module missing"
    done
  fi

  # Functions the library defines, and symbols its relocations name (a PLT slot or a GOT entry).
  own=$(readelf -W --dyn-syms "$library" | awk '$4 == "FUNC" && $7 != "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)
  relocated=$(readelf -W -r "$library" | awk '/R_X86_64_/ && NF >= 5 { sub(/@.*/, "", $5); print $5 }' | sort -u)
  interposable=$(comm -12 <(echo "$own") <(echo "$relocated") | c++filt)
  [[ -z $interposable ]] || fail "$format calls its own functions through relocations a host can interpose:"$'\n'"$interposable"
done
((failed == 0)) && echo "PASS: each deliverable exports its entry points and binds its own calls"
exit $failed
