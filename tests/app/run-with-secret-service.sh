#!/bin/sh
# Runs a test program against a private secret service on a private session bus, with the
# keyring under $HOME. Usage: run-with-secret-service.sh PROGRAM [ARGS...]
set -eu
mkdir -p "$HOME/.cache" "$HOME/.local/share/keyrings"
exec dbus-run-session -- sh -c '
    set -eu
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    chmod 700 "$XDG_RUNTIME_DIR"
    eval "$(printf pw | gnome-keyring-daemon --unlock --components=secrets)"
    eval "$(gnome-keyring-daemon --start --components=secrets)"
    rc=0
    VARNOOK_SECRET_SERVICE=1 "$@" || rc=$?
    rm -rf "$XDG_RUNTIME_DIR"
    exit $rc
' sh "$@"
