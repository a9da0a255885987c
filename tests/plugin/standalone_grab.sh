#!/usr/bin/env bash
# The standalone program's window with the example song, in the themes
# "console" and "studio", grabbed from a display of its own (xwd, then
# ImageMagick) as PNG pictures for review. Quitting is the other test's
# concern: each run is simply ended.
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

  "$program" >"$root/out.txt" 2>&1 &
  pid=$!
  # Grabbed once the window has opened and had time to paint.
  for _ in $(seq 1 150); do
    grep -qs 'window opened' "$root/runtime/Tembrio/playback.log" && break
    sleep 0.2
  done
  sleep 3
  xwd -root -silent | convert xwd:- "png:$review/standalone_$theme.png"
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$root"
  echo "standalone_$theme.png"
done
