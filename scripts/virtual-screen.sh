#!/usr/bin/env bash
# Run by run.sh inside xvfb-run: says where the window went and how to look at it, then becomes
# the program. xvfb-run has set DISPLAY and XAUTHORITY for the virtual screen.
set -euo pipefail
env_prefix="DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY"
{
  echo "No display was found, so Velmora runs on a virtual screen (Xvfb, 1366x768) at display $DISPLAY."
  echo "Nothing shows on this terminal; the program runs until its window is closed or this command is stopped (Ctrl+C)."
  echo "To look at the screen:"
  if command -v import >/dev/null 2>&1; then
    echo "  screenshot:  $env_prefix import -window root velmora.png"
  elif command -v xwd >/dev/null 2>&1; then
    echo "  screenshot:  $env_prefix xwd -root -out velmora.xwd"
  else
    echo "  screenshot:  install imagemagick, then  $env_prefix import -window root velmora.png"
  fi
  if command -v x11vnc >/dev/null 2>&1; then
    echo "  live view:   $env_prefix x11vnc -localhost -nopw -once   then point a VNC viewer at localhost:5900"
  else
    echo "  live view:   install x11vnc, then  $env_prefix x11vnc -localhost -nopw -once   and a VNC viewer at localhost:5900"
  fi
  echo "  or run scripts/run.sh from a terminal on a desktop to get a real window."
} >&2
exec "$@"
