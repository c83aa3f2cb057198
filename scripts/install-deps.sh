#!/usr/bin/env bash
# Installs the Debian packages the build and the main command need; with --tests, also what the
# tests need (test libraries, clang for the fuzzers, Ardour, Python, the locale sources for localedef).
# Idempotent and silent when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  juce-modules-source-data
  libsndfile1-dev
  libtinyxml-dev
  libcairo2-dev libfreetype-dev libstb-dev libx11-dev
  fonts-roboto-unhinted fonts-dejavu-core
)
if [[ ${1:-} == --tests ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    python3
    locales
    ardour
    xvfb xdotool imagemagick x11-utils gdb
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
