#!/usr/bin/env bash
# The standalone program starts on a machine without an audio device (a virtual
# X display when none is set), keeps running, and when its window is closed (a
# WM_DELETE_WINDOW message, as a window manager sends for the close button)
# shuts down cleanly: exit code 0, the window's settings and the plug-in's
# state written on the way out. The opening of its window is logged.
# Usage: standalone_test.sh <path of the standalone program>
set -euo pipefail
program=$1

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a bash "$0" "$@"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/home/.config"

# The stand-in window manager first, then the program; after 4 s of running,
# its window gets the close message.
python3 "$(dirname "$0")/close_window.py" Tembrio "$root/ready" 4 30 &
closer=$!
for _ in $(seq 1 50); do
  [ -e "$root/ready" ] && break
  sleep 0.1
done
"$program" >"$root/out.txt" 2>&1 &
pid=$!

if ! wait "$closer"; then
  kill -KILL "$pid" 2>/dev/null || true
  cat "$root/out.txt"
  exit 1
fi
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not quit within 20 s"
  kill -KILL "$pid"
  exit 1
fi
wait "$pid" && status=0 || status=$?
cat "$root/out.txt"
if [ "$status" -ne 0 ]; then
  echo "the program quit with status $status"
  exit 1
fi

settings="$HOME/.config/Tembrio.settings"
if ! grep -q 'filterState' "$settings" 2>/dev/null; then
  echo "the window's settings were not written on the way out ($settings)"
  exit 1
fi
if ! grep -q 'window opened | Standalone' "$XDG_RUNTIME_DIR/Tembrio/playback.log" 2>/dev/null; then
  echo "the opening of the window was not logged"
  cat "$XDG_RUNTIME_DIR/Tembrio/playback.log" 2>/dev/null || true
  exit 1
fi
echo "started and quit cleanly"
