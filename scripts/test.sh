#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (libraries, the VST3
# plug-in, the standalone program, their tests and the benchmarks, which are
# built, not run; the tests of the plug-in and the standalone program get a
# virtual display), the player's hand-off, the language switch across threads,
# the host's state calls and the JSON values shared across threads under
# ThreadSanitizer, then the tests of every layer again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and last that every C++ file is laid out as
# .clang-format says. Each stage's wall time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

stages=()
stage_start=$SECONDS
# Ends the stage that began at the last call (or at the start) and notes its time.
stage_done() {
  stages+=("$(printf '%-34s %4d:%02d' "$1" $(((SECONDS - stage_start) / 60)) $(((SECONDS - stage_start) % 60)))")
  stage_start=$SECONDS
}
report() {
  echo
  echo "Wall time of each stage (minutes:seconds, $jobs jobs):"
  printf '  %s\n' "${stages[@]}"
  printf '  %-34s %4d:%02d\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
}
trap report EXIT

bash scripts/deps.sh
stage_done "packages and fonts"

# Any warning in our code fails this build (RV_WERROR). The sanitizer builds
# below show theirs without failing: GCC's flow warnings depend on the
# optimisation and the instrumentation, and those builds are there to run the
# tests.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
stage_done "release build"
# The tests that wait on windows, a display or a host playing in real time
# (labels gui-x and realtime) use little of the processors: they run in a
# CTest of their own beside the others, twice as many at once, and the others
# run at the lowest priority, so that a waiting test never waits for a core.
# Both share the virtual display; the tests that need it alone lock it within
# the first.
waiting='^(gui-x|realtime)$'
xvfb-run -a bash -c 'ctest --test-dir build --output-on-failure -j "$1" -L "$3" &
  waiting=$!
  nice -n 19 ctest --test-dir build --output-on-failure -j "$2" -LE "$3"
  others=$?
  wait $waiting && exit $others' release-tests $((2 * jobs)) "$jobs" "$waiting"
stage_done "release tests"

# The player's hand-off between the message side and the audio thread, the
# language switched while another thread translates, the host's state calls
# from a thread of its own beside the message thread, and JSON values that
# share the reader's blocks copied, changed and let go of on several threads,
# under ThreadSanitizer: the plug-in library, JUCE included, is built
# instrumented in its own folder (at -O1 with line tables only, which is all
# a race report needs), and only these tests are built and run there, each
# in a program of its own. Each suite is run by a selection of its own, which
# fails when it finds no test: a suite renamed must not drop out in silence.
tsan_suites=(player_EngineHandoffTest:player.EngineHandoff text_TranslationThreadsTest:text.TranslationThreads
  plugin_StateThreadTest:plugin.StateThreads model_JsonLargeTest:model.JsonLarge
  model_JsonSharingTest:model.JsonSharing)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRV_BUILD_BENCH=OFF -DRV_WERROR=OFF \
  -DRV_TEST_PROGRAM_PER_FOLDER=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j "$jobs" --target "${tsan_suites[@]%%:*}"
for entry in "${tsan_suites[@]}"; do
  suite=${entry#*:}
  TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan -R "^${suite//./\\.}\\." --no-tests=error \
    --output-on-failure
done
stage_done "thread sanitizer"

# AddressSanitizer and UndefinedBehaviorSanitizer (with float-to-integer
# overflow) over the model and generator tests and, with the layers on JUCE
# built instrumented (our code; JUCE's units optimised and checked through the
# sanitizers' run-time, see cmake/Juce.cmake), the text, player, session,
# processor and interface tests (label ui-asan), with no display. JUCE's units are the
# release build's own objects: the build is configured as it is (NDEBUG, no
# Debug defines), with no optimisation of its own (the libraries under test
# take -O1, see cmake/Warnings.cmake). Line tables (-g1) are all the
# sanitizers' reports need.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g1 -DNDEBUG" -DRV_SANITIZE=ON -DRV_BUILD_BENCH=OFF -DRV_WERROR=OFF \
  -DRV_BUILD_PLUGIN=ON -DRV_JUCE_UNITS_FROM="$PWD/build"
cmake --build build-sanitize -j "$jobs"
stage_done "sanitizer build"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
stage_done "sanitizer tests"

# The layout of every tracked C++ file (.clang-format, clang-format 14).
bash scripts/check_format.sh
stage_done "layout check"
