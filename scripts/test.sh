#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (libraries, the VST3
# plug-in, the standalone program, their tests and the benchmarks; the tests of
# the plug-in and the standalone program get a virtual display), the player's
# hand-off, the language switch across threads and the host's state calls under
# ThreadSanitizer, then the model, generator, session and interface tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
xvfb-run -a ctest --test-dir build --output-on-failure -j "$jobs"

# The player's hand-off between the message side and the audio thread, the
# language switched while another thread translates, and the host's state calls
# from a thread of its own beside the message thread, under ThreadSanitizer: the
# plug-in library is built instrumented in its own folder, and only these
# tests run there.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRV_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j "$jobs" --target session_EngineHandoffTest session_TranslationThreadsTest \
  session_StateThreadTest
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan \
  -R '^session\.(EngineHandoff|TranslationThreads|StateThreads)' --output-on-failure

# AddressSanitizer and UndefinedBehaviorSanitizer (with float-to-integer
# overflow) over the model and generator tests and, with the plug-in library
# built instrumented, the session tests and the interface tests (label
# ui-asan), with no display.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRV_SANITIZE=ON -DRV_BUILD_BENCH=OFF -DRV_BUILD_PLUGIN=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
