#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev python3-mido
  # JUCE 7 and what its modules need on Linux: ALSA, FreeType, the X11 headers,
  # and the system's zlib, libpng and libjpeg that Debian's JUCE builds against.
  juce-modules-source libasound2-dev libfreetype-dev libx11-dev libxext-dev
  libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxrender-dev
  zlib1g-dev libpng-dev libjpeg-dev
  # A display for the tests of the VST3 module and the standalone program.
  xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
