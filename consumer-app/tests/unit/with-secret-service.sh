#!/bin/sh
# Runs a test program inside a private D-Bus session with an unlocked gnome-keyring, so the
# secure store talks to a real Secret Service. Ends only the keyring daemon it started.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_RUNTIME_DIR="$home" XDG_DATA_HOME="$home/data" VELLVPN_SECRET_SERVICE=1
exec dbus-run-session -- sh -c '
    printf pass | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true"; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "secret service did not start" >&2; kill $keyring; exit 1; }
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    kill $keyring 2>/dev/null || true
    wait $keyring 2>/dev/null || true
    exit $status
' sh "$@"
