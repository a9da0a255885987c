#!/usr/bin/env bash
# Builds Tembrio and starts it. Until the plug-in and the standalone program
# exist, this builds the libraries and runs the JSON benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
./build/bench/json_bench
