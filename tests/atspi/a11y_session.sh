#!/bin/sh
# Runs a program with an accessibility bus on the current D-Bus session, the way a desktop
# with a screen reader runs it: a11y_session.sh BUS_FILE PROGRAM [ARGS...]. Writes the bus's
# address to BUS_FILE for the driver; the program itself never gets AT_SPI_BUS_ADDRESS (Qt
# then stays off the bus) and finds the bus through the session. Needs DBUS_SESSION_BUS_ADDRESS,
# XDG_RUNTIME_DIR and DISPLAY. Ends only the launcher it started.
set -eu
bus_file=$1
shift
: "${DBUS_SESSION_BUS_ADDRESS:?a D-Bus session}" "${XDG_RUNTIME_DIR:?a runtime folder}"
unset AT_SPI_BUS_ADDRESS

/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
# Asking for the address before the launcher owns its name would start a second launcher.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "the accessibility bus did not start" >&2; exit 1; }
    sleep 0.05
done
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
printf '%s\n' "$address" >"$bus_file.new"
mv "$bus_file.new" "$bus_file"

status=0
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@" || status=$?
exit $status
