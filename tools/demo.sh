#!/usr/bin/env bash
# ./dev demo, after the build: the app over a real tunnel on this machine, without touching
# its network. The development control plane, a WireGuard server and the app with its helper
# each run in network namespaces of their own (the whole-system tests' fixture). With a
# display ($DISPLAY) the window appears there for you to click through; without one it runs on
# Xvfb, goes through first run to connected and back by itself, and saves a picture of each
# step. Ctrl-C stops everything; the end checks that the host's network is as before.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build/dev
[ "$(id -u)" = 0 ] || { echo "dev demo: needs root (it creates network namespaces)" >&2; exit 1; }
export HELPER_BUILT=$BUILD/desktop/helper/linux/vellvpn-helper
export APP_BUILT=$BUILD/consumer-app/vellvpn APP_BUILD_DIR=$BUILD ATSPI_DIR=$ROOT/tests/atspi
export DEV_CONTROL_PLANE=$BUILD/tools/dev-control-plane/vellvpn-dev-control-plane
export SECRET_SERVICE_WRAPPER=$ROOT/consumer-app/tests/unit/with-secret-service.sh
. "$ROOT/tests/e2e/lib.sh"
. "$ROOT/tests/e2e/window.sh"

log "demo: WireGuard server, control plane and client side in namespaces of their own"
setup flat
srv wg set wg0 peer "$CLI_PUB" remove
srv ip addr add "$APP_GATEWAY/24" dev wg0
start_control_plane_for_window
log "demo: control plane at $API"

if [ -n "${DISPLAY:-}" ]; then
    start_window "$DISPLAY"
    log "demo: the VellVPN window is opening on $DISPLAY; close it or press Ctrl-C to end"
    wait "$WINDOW_PID" || true
else
    SHOTS_DIR=$BUILD/demo
    rm -rf "$SHOTS_DIR"
    mkdir -p "$SHOTS_DIR"
    log "demo: no DISPLAY, so the window runs on Xvfb and is driven over its accessibility tree"
    start_window
    first_run_to_connected
    assert_app_tunnel
    log "demo: connected; the gateway answers through the tunnel"
    disconnect_in_window
    log "demo: pictures of every step are in $SHOTS_DIR"
fi
