#!/bin/sh
# Runs a test program with VN_SMALL_FS set to a small file system of its own (a 256 KiB tmpfs
# in a private mount namespace), which the test can fill to the last byte. Root makes the
# namespace itself; anyone else through a user namespace. Where neither is allowed the run is
# skipped (exit 77).
if ! command -v unshare >/dev/null 2>&1; then
    echo "skipped: no unshare"
    exit 77
fi
dir=$(mktemp -d) || exit 77
trap 'rmdir "$dir" 2>/dev/null' EXIT
inner='mount -t tmpfs -o size=256k tmpfs "$0" || exit 77
VN_SMALL_FS="$0" exec "$@"'
if [ "$(id -u)" = 0 ]; then
    unshare -m --propagation private sh -c "$inner" "$dir" "$@"
else
    unshare -r -m --propagation private sh -c "$inner" "$dir" "$@"
fi
rc=$?
# unshare itself refused: no namespaces here.
[ $rc = 1 ] && ! unshare -m --propagation private true 2>/dev/null &&
    ! unshare -r -m true 2>/dev/null && { echo "skipped: no mount namespace"; exit 77; }
exit $rc
