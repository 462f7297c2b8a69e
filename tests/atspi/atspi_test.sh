#!/usr/bin/env bash
# The running window's accessibility tree, read and pressed over AT-SPI on Xvfb as a screen
# reader would: the first-run buttons press, then the home page shows the main button by its
# label, the status headline with a role that is announced, and the three destinations, which
# press too. Usage: atspi_test.sh APP SECRET_SERVICE_WRAPPER
set -euo pipefail
app=$1 wrapper=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb= session=
cleanup() {
    local status=$?
    [ -z "$session" ] || kill -TERM -- "-$session" 2>/dev/null || true
    [ -z "$xvfb" ] || kill -TERM "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.02; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
# Its own process group, so that the whole session ends with it.
DISPLAY=:$(cat "$work/display") setsid sh "$wrapper" sh "$here/a11y_session.sh" "$work/bus" "$app" \
    >"$work/app.out" 2>"$work/app.err" &
session=$!

drive() {
    /usr/bin/python3 "$here/atspi_driver.py" --bus-file "$work/bus" "$@" ||
        { echo "FAIL: $* (the app's errors: $(tail -n 5 "$work/app.err"))"; exit 1; }
}

drive press --timeout 60 --role "push button" "Not now"
drive press --role "push button" "Get started"
drive wait --role "push button" "Connect"
# The headline names the status, with a role that assistive technology announces.
announced() {
    /usr/bin/python3 "$here/atspi_driver.py" --bus-file "$work/bus" wait --role "notification,alert" "$@"
}
announced --timeout 20 "Not connected" || announced --timeout 1 "Connection unavailable" ||
    { echo "FAIL: no status headline with an announced role"; exit 1; }
for destination in Home Locations Settings; do drive wait --role "page tab" "$destination"; done
drive press Locations
drive wait "Choose a location"
drive press Settings
drive absent "Choose a location"
drive press Home
drive wait --role "push button" "Connect"
echo PASS
