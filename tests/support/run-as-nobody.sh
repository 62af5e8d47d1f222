#!/bin/sh
# Runs a test program as an unprivileged user, for tests whose outcome may depend on root's
# rights. Only root can switch users; anyone else already runs the plain test as a normal
# user, so this run is skipped (exit 77).
if [ "$(id -u)" != 0 ]; then
    echo "skipped: not root, the plain run already runs as a normal user"
    exit 77
fi
if ! command -v setpriv >/dev/null 2>&1 || ! id nobody >/dev/null 2>&1; then
    echo "skipped: no setpriv or no user nobody"
    exit 77
fi
uid=$(id -u nobody)
gid=$(id -g nobody)
# The program must be reachable by that user; a build in a private folder is not.
if ! setpriv --reuid="$uid" --regid="$gid" --clear-groups test -x "$1"; then
    echo "skipped: $1 is not reachable as nobody"
    exit 77
fi
# So must a preloaded library, or the test would run without it.
if [ -n "$LD_PRELOAD" ] && ! setpriv --reuid="$uid" --regid="$gid" --clear-groups test -r "$LD_PRELOAD"; then
    echo "skipped: $LD_PRELOAD is not readable as nobody"
    exit 77
fi
# A temporary folder of the user's own.
export TMPDIR=/tmp
exec setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"
