#!/usr/bin/env bash
# Installs what the build needs, only what is missing: the Debian packages,
# then the interface's fonts from npm at pinned versions into .deps/npm.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev python3-mido
  # LLVM's linker, several times faster than the GNU one over the many test programs.
  lld
  # JUCE 7 and what its modules need on Linux: ALSA, FreeType, the X11 headers,
  # and the system's zlib, libpng and libjpeg that Debian's JUCE builds against.
  juce-modules-source libasound2-dev libfreetype-dev libx11-dev libxext-dev
  libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxrender-dev
  zlib1g-dev libpng-dev libjpeg-dev
  # The fallback faces compiled into the interface.
  fonts-dejavu-core
  # A display for the tests of the VST3 module, the standalone program and the interface,
  # the screen grabs of their windows for review (xwd, then ImageMagick to PNG),
  # the mouse and keys a user gives, synthesised at the X server, and the
  # clipboard of another program that a user pastes from.
  xvfb xauth x11-apps imagemagick xdotool xclip
  # A window manager for the standalone program's real-user tests, which run
  # each case with one and without.
  openbox
  # A real DAW for the plug-in's tests: Ardour's headless Lua session.
  ardour
  # The yardstick of the JSON benchmarks (a header-only library, not linked by the product).
  rapidjson-dev
  # The layout check of the C++ files (scripts/check_format.sh).
  clang-format-14)
# npm fetches the font packages; a machine that has it already (perhaps from
# another source than Debian) keeps its own.
command -v npm >/dev/null || packages+=(npm)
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

# The theme families, as WOFF2 files whose Latin subset covers English,
# German, French and Spanish (SIL Open Font License 1.1).
fonts=(@fontsource/inter@5.3.1 @fontsource/archivo@5.3.0 @fontsource/space-grotesk@5.3.0
  @fontsource/ibm-plex-sans-condensed@5.3.0 @fontsource/jetbrains-mono@5.3.1 @fontsource/ibm-plex-mono@5.3.0)
installed=true
for f in "${fonts[@]}"; do
  name=${f%@*}
  version=${f##*@}
  manifest=.deps/npm/node_modules/$name/package.json
  [ -f "$manifest" ] && grep -q "\"version\": \"$version\"" "$manifest" || installed=false
done
if ! $installed; then
  npm install --prefix .deps/npm --no-save --no-package-lock --no-audit --no-fund "${fonts[@]}"
fi
