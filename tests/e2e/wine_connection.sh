#!/usr/bin/env bash
# The whole connection under Wine: the Windows app console (the real app core) and the Windows
# helper with stand-ins for WireGuard for Windows, installed together below Program Files in a
# fresh Wine prefix, against the development control plane on the host's loopback.
#   wine_connection.sh APP_DIR HELPER_DIR DEV_CONTROL_PLANE
# APP_DIR holds vellvpn-app-console.exe with the DLLs and plugins beside it; HELPER_DIR holds
# the helper for Wine (helper_under_wine.exe) and the stand-in wireguard.exe and wg.exe.
set -euo pipefail
APP_DIR=$1 HELPER_DIR=$2 DEV_CONTROL_PLANE=$3
. "$(dirname "$0")/app_driver.sh"
[ -x "$DEV_CONTROL_PLANE" ] || fail "no development control plane at $DEV_CONTROL_PLANE: build the dev tree first"
[ -f "$HELPER_DIR/helper_under_wine.exe" ] ||
    fail "no helper for Wine in $HELPER_DIR: build the windows-helper tree first"

WORK=$(mktemp -d /tmp/vellvpn-wine.XXXXXX)
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
STARTED=()
cleanup() {
    local status=$?
    set +e
    local pid
    for pid in "${STARTED[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    wineserver -k 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

log "a fresh Wine prefix"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -w

# Installed as the app's package installs it: the app and the helper in one folder below
# Program Files, WireGuard for Windows' programs in the helper's "wireguard" folder.
INSTALL="$WINEPREFIX/drive_c/Program Files/VellVPN"
WIN_INSTALL='C:\Program Files\VellVPN'
mkdir -p "$INSTALL/wireguard"
cp "$APP_DIR/vellvpn-app-console.exe" "$APP_DIR"/*.dll "$INSTALL/"
[ ! -f "$APP_DIR/qt.conf" ] || cp "$APP_DIR/qt.conf" "$INSTALL/"
for plugins in platforms tls; do cp -r "$APP_DIR/$plugins" "$INSTALL/"; done
cp "$HELPER_DIR/helper_under_wine.exe" "$INSTALL/vellvpn-helper.exe"
cp "$HELPER_DIR/wireguard.exe" "$HELPER_DIR/wg.exe" "$INSTALL/wireguard/"
# The stand-in service answers as a peer would once it holds the configuration.
touch "$INSTALL/wireguard/handshake"

# The control plane tells a peer command of every registration and revocation; here it only
# logs them, as no real tunnel server stands behind the stand-ins.
PILOT_TOKEN=wine-pilot-token-0123456789abcdefghijkl
cat >"$WORK/peer-command" <<SCRIPT
#!/bin/sh
echo "\$1 \$2" >>"$WORK/peers.log"
SCRIPT
chmod 0700 "$WORK/peer-command"
touch "$WORK/peers.log"
"$DEV_CONTROL_PLANE" --port 0 --difficulty 20 --pilot-token "$PILOT_TOKEN" --ca-out "$WORK/ca.pem" \
    --tunnel-endpoint 198.51.100.1:51820 --tunnel-server-key "$(openssl rand -base64 32)" \
    --peer-command "$WORK/peer-command" >"$WORK/control-plane.out" 2>"$WORK/control-plane.err" &
STARTED+=("$!")
API=
for _ in $(seq 500); do
    API=$(head -n 1 "$WORK/control-plane.out" 2>/dev/null) || true
    [ -n "$API" ] && break
    sleep 0.01
done
[ -n "$API" ] || fail "the control plane did not start: $(cat "$WORK/control-plane.err")"
peer_log() { tr '\n' ';' <"$WORK/peers.log"; }

# The console trusts the development CA alone; its files are reached through Wine's Z: drive.
win_path() { printf 'Z:%s' "${1//\//\\}"; }
mkfifo "$WORK/app.in" "$WORK/app.out"
wine "$WIN_INSTALL\\vellvpn-app-console.exe" --api "$API" --ca "$(win_path "$WORK/ca.pem")" \
    --pilot-token "$PILOT_TOKEN" --preferences "$(win_path "$WORK/preferences.json")" \
    <"$WORK/app.in" >"$WORK/app.out" 2>"$WORK/app.err" &
STARTED+=("$!")
exec {APP_W}>"$WORK/app.in"
exec {APP_R}<"$WORK/app.out"

CONFIG="$INSTALL/runtime/VellVPN.conf"
SERVICE_KEY='HKLM\System\CurrentControlSet\Services\WireGuardTunnel$VellVPN'
service_exists() { wine reg query "$SERVICE_KEY" >/dev/null 2>&1; }
# The helper's processes in this prefix: Wine gives each the prefix in its environment.
helper_pids() {
    local file
    for file in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
        { tr '\0' ' ' <"${file%/environ}/cmdline"; } 2>/dev/null | grep -qF 'vellvpn-helper.exe' &&
            echo "${file//[^0-9]/}"
    done
    return 0
}

s=$(app initialize)
expect_field "$s" '[.phase, .accepted, .installation] | @tsv' $'disconnected\tfalse\t'
s=$(app accept)
expect_field "$s" '[.accepted, .endpoints > 0, .load_error, .installation != null] | @tsv' \
    $'true\ttrue\t\ttrue'
s=$(app "onboard privacy")
expect_field "$s" .selected vpn-privacy-ca
key=$(field "$(app key)" .key)

app connect >/dev/null
s=$(app "wait-connected 60")
expect_field "$s" '[.phase, .endpoint_id, (.handshake_at | type)] | @tsv' $'connected\tvpn-privacy-ca\tnumber'
connect_ms=$(field "$s" .connect_ms)
expect_eq "$(peer_log)" "add $key;"
[ -f "$CONFIG" ] || fail "no tunnel configuration while connected"
service_exists || fail "no tunnel service while connected"
[ -n "$(helper_pids)" ] || fail "no helper process seen while connected"
grep -qx "PrivateKey = .*" "$CONFIG" || fail "the configuration holds no device key"

s=$(app disconnect)
expect_field "$s" '[.phase, .message] | @tsv' $'disconnected\t'
expect_eq "$(peer_log)" "add $key;remove $key;"
[ ! -e "$CONFIG" ] || fail "the tunnel configuration outlived the disconnect"
! service_exists || fail "the tunnel service outlived the disconnect"
for _ in $(seq 300); do [ -z "$(helper_pids)" ] && break; sleep 0.1; done
[ -z "$(helper_pids)" ] || fail "a helper process outlived the disconnect: $(helper_pids)"

exec {APP_W}>&-
log "connect to established under Wine: $connect_ms ms"
log "PASS wine_connection"
