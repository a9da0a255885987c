#!/usr/bin/env bash
# Tembrio in a real DAW: Ardour's headless Lua session (ardour7-lua, Dummy
# audio backend) records the MIDI that Tembrio plays while Ardour's transport
# rolls, and the recording is compared note for note with the song's MIDI file.
# Everything runs in a folder of its own: Ardour's home, configuration and
# plug-in cache, the copy of the bundle it scans and the sessions.
# Usage: ardour_test.sh <Tembrio's VST3 module> <worked_state program>
set -euo pipefail
bundle=$(cd "$(dirname "$1")/../.." && pwd) # Tembrio.vst3/Contents/<arch>/Tembrio.so
worked_state=$2
here=$(cd "$(dirname "$0")" && pwd)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
  XDG_RUNTIME_DIR="$root/runtime"
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$here/ardour/look_ahead.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"

# Ardour finds VST3 plug-ins in ~/.vst3 and uses one only once its scanner has
# cached it; a cache written in the same second as the bundle counts as stale,
# so the copy is dated back.
cp -R "$bundle" "$HOME/.vst3/"
find "$HOME/.vst3" -exec touch -h -d '1 hour ago' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/$(basename "$bundle")" \
  >"$root/scan.txt" 2>&1 || { cat "$root/scan.txt"; exit 1; }

"$worked_state" "$root/worked.state" "$root/worked.mid" "$root/example.mid"

# Debian's mido belongs to the system's Python.
python=/usr/bin/python3
session="$root/session"
chunk() { "$python" "$here/ardour/tembrio_chunk.py" "$@"; }
compare() { "$python" "$here/ardour/compare_notes.py" "$@"; }

# Runs one Ardour session (record.lua) and prints its output only on failure.
run_session() {
  if ! timeout -k 10 90 ardour7-lua "$here/ardour/record.lua" "$@" </dev/null >"$root/ardour.txt" 2>&1; then
    cat "$root/ardour.txt"
    echo "ardour7-lua record.lua $* failed"
    exit 1
  fi
}

# Runs one Ardour session (run_session's arguments) and compares its rolls
# with the song's MIDI file. A take that holds every note of the song, only
# filed at another place by Ardour (seen on loaded machines), gets one more
# run of the same session from the same session file; anything else fails.
plays() {
  local reference=$1 notes=$4
  local before="$root/before.ardour"
  [ "$2" = create ] || cp "$session/tembrio.ardour" "$before"
  run_session "${@:2}"
  local verdict=0
  compare "$notes" "$reference" || verdict=$?
  [ "$verdict" = 0 ] && return
  [ "$verdict" = 2 ] || exit 1
  echo "Ardour filed a take at another place than its notes: the same session once more."
  if [ "$2" = create ]; then rm -rf "$session"; else cp "$before" "$session/tembrio.ardour"; fi
  run_session "${@:2}"
  compare "$notes" "$reference"
}

# Tembrio's bytes as the session saved them must be the expected ones.
saved_state_is() {
  chunk extract "$session/tembrio.ardour" "$root/saved.state"
  if ! cmp -s "$root/saved.state" "$1"; then
    echo "the session saved other Tembrio bytes than $(basename "$1") ($(wc -c <"$root/saved.state") bytes)"
    exit 1
  fi
}

echo "A fresh Tembrio plays the example song. Every roll starts on a beat whose"
echo "notes Ardour records only if they come in the first rolling block, not in"
echo "the pre-roll before it."
plays "$root/example.mid" create "$session" "$root/fresh.txt" 120:0 118:0 120:4 118:4

echo "The worked state in the session's chunk plays the worked song, saved,"
echo "closed and reopened, and the same Tembrio bytes are saved each time."
chunk inject "$session/tembrio.ardour" "$root/worked.state"
plays "$root/worked.mid" open "$session" "$root/worked.txt" 120:0
if compare "$root/worked.txt" "$root/example.mid" >/dev/null; then
  echo "the worked song plays like the example song: the check proves nothing"
  exit 1
fi
saved_state_is "$root/worked.state"
plays "$root/worked.mid" open "$session" "$root/reopened.txt" 118:4
saved_state_is "$root/worked.state"

echo "A damaged chunk: Ardour opens the session, Tembrio plays the example song"
echo "and saves a state that reads back."
chunk damage "$root/worked.state" "$root/damaged.state"
chunk inject "$session/tembrio.ardour" "$root/damaged.state"
plays "$root/example.mid" open "$session" "$root/damaged.txt" 120:0
chunk extract "$session/tembrio.ardour" "$root/recovered.state"
plays "$root/example.mid" open "$session" "$root/recovered.txt" 118:0
saved_state_is "$root/recovered.state"
