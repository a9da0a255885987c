#!/usr/bin/env bash
# Builds Tembrio (the VST3 plug-in and the standalone program) and starts the
# standalone program. The plug-in is build/plugin/Tembrio_artefacts/Release/VST3/Tembrio.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target Tembrio_VST3 Tembrio_Standalone
exec ./build/plugin/Tembrio_artefacts/Release/Standalone/Tembrio
