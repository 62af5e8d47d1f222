#!/bin/sh
# Runs a test program on a virtual X display (a real X server, not the offscreen platform).
# Skipped (77) where the virtual display is not installed.
command -v xvfb-run >/dev/null 2>&1 || exit 77
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1400x900x24" "$@"
