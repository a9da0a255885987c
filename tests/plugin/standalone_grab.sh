#!/usr/bin/env bash
# The standalone program's window with the example song, in the themes
# "console" and "studio", grabbed from a display of its own (xwd, then
# ImageMagick) as PNG pictures for review; each run is then closed as a
# window manager would close it.
# Usage: standalone_grab.sh <path of the standalone program> <review folder>
set -euo pipefail
program=$1
review=$2

if [ -z "${GRAB_DISPLAY_READY:-}" ]; then
  export GRAB_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1920x1200x24" bash "$0" "$@"
fi

mkdir -p "$review"
for theme in console studio; do
  root=$(mktemp -d)
  mkdir -p "$root/home/.config/Tembrio" "$root/runtime"
  chmod 700 "$root/runtime"
  cat >"$root/home/.config/Tembrio/Tembrio.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="theme_default" val="console"/>
  <VALUE name="theme" val="$theme"/>
</PROPERTIES>
XML
  export HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/home/.config"

  python3 "$(dirname "$0")/close_window.py" Tembrio "$root/ready" 6 30 &
  closer=$!
  for _ in $(seq 1 50); do
    [ -e "$root/ready" ] && break
    sleep 0.1
  done
  "$program" >"$root/out.txt" 2>&1 &
  pid=$!
  sleep 4
  xwd -root -silent | convert xwd:- "png:$review/standalone_$theme.png"
  wait "$closer" || { kill -KILL "$pid" 2>/dev/null || true; cat "$root/out.txt"; exit 1; }
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "the program did not quit ($theme)"
    exit 1
  fi
  wait "$pid" || { echo "the program quit with an error ($theme)"; cat "$root/out.txt"; exit 1; }
  rm -rf "$root"
  echo "standalone_$theme.png"
done
