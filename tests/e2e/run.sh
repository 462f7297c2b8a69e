#!/usr/bin/env bash
# One whole-system case: run.sh CASE HELPER. Needs root; exits 77 (skipped) without it.
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "needs root"; exit 77; }
CASE=$1
export HELPER_BUILT=$2
. "$(dirname "$0")/lib.sh"

# hello, connect, connected with a handshake time, traffic through the tunnel, disconnect, and
# nothing left; the launcher ends when the app closes its input.
case_connect() {
    setup "$1"
    start_launcher A
    expect_eq "$(request A '{"operation":"hello"}')" "$OK_DISCONNECTED"
    local ms
    ms=$(connect_and_wait A)
    log "connect to connected ($1 layout): $ms ms"
    assert_tunnel_works
    cli test -f /run/vellvpn/VellVPN.conf || fail "no configuration file while connected"
    [ "$(cli stat -c %a:%u /run/vellvpn/VellVPN.conf)" = 600:0 ] || fail "configuration file not 0600 root"
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    assert_clean
    close_input A
    wait_exit "$A_PID" 35 || fail "launcher exit status $?"
    assert_clean
}

# A server that never answers: after the 35 s deadline the tunnel is stopped and reported.
case_no_handshake() {
    setup flat 51821
    start_launcher A
    expect_eq "$(request A "$(connect_line)")" "$OK_CONNECTING"
    local reply start=$SECONDS
    while :; do
        sleep 1
        reply=$(request A '{"operation":"status"}')
        [ "$reply" = "$NO_HANDSHAKE" ] && break
        (( SECONDS - start < 45 )) || fail "still no verdict after 45 s: $reply"
    done
    log "no-handshake verdict after $((SECONDS - start)) s"
    (( SECONDS - start >= 33 )) || fail "stopped before the deadline"
    assert_clean
}

# A broker killed outright leaves its tunnel; the next broker's first stop removes it.
case_broker_killed() {
    setup flat
    start_launcher A
    connect_and_wait A >/dev/null
    local broker
    broker=$(cat "/proc/$A_PID/task/$A_PID/children")
    [ -n "$broker" ] || fail "no broker under the launcher"
    kill -KILL "$broker"
    wait_exit "$A_PID" 35 || true
    cli ip link show VellVPN >/dev/null 2>&1 || fail "expected a leftover tunnel"
    start_launcher B
    expect_eq "$(request B '{"operation":"hello"}')" "$OK_DISCONNECTED"
    assert_clean_but_launcher
    close_input B
    wait_exit "$B_PID" 35
    assert_clean
}

# While B runs, its socket directory is in /tmp: compare everything else.
assert_clean_but_launcher() {
    local now
    now=$(client_state | grep -v '^vellvpn-')
    [ "$now" = "$(grep -v '^vellvpn-' <<<"$BASELINE")" ] || fail "leftover tunnel not removed:
$now"
}

# One broker per machine: a second session gets the fixed line, the first goes on.
case_second_launcher() {
    setup flat
    start_launcher A
    expect_eq "$(request A '{"operation":"hello"}')" "$OK_DISCONNECTED"
    start_launcher B
    expect_eq "$(request B '{"operation":"hello"}')" "$SESSION_BUSY"
    wait_exit "$B_PID" 35 || true
    expect_eq "$(request A '{"operation":"status"}')" "$OK_DISCONNECTED"
    close_input A
    wait_exit "$A_PID" 35
    assert_clean
}

# The app closing its side while connected: the broker removes the tunnel before it exits, and
# the launcher waits for that exit.
case_input_closed() {
    setup flat
    start_launcher A
    connect_and_wait A >/dev/null
    local broker
    broker=$(cat "/proc/$A_PID/task/$A_PID/children")
    close_input A
    wait_exit "$A_PID" 35 || fail "launcher exit status $?"
    kill -0 "$broker" 2>/dev/null && fail "broker still running after the launcher ended"
    assert_clean
}

# A process that is not the started broker reaches the socket first: refused, nothing relayed,
# the app gets the first fixed line. The broker's connect is held back to let it in first.
case_stranger() {
    setup flat
    start_launcher A strace -f -qq -o /dev/null -e trace=connect -e inject=connect:delay_enter=3s
    local sock=
    for _ in $(seq 200); do
        sock=$(cli sh -c 'ls /tmp/vellvpn-*/VellVPN-* 2>/dev/null' || true)
        [ -n "$sock" ] && break
        sleep 0.01
    done
    [ -n "$sock" ] || fail "no launcher socket"
    local got
    got=$(cli timeout 10 socat -t 5 "UNIX-CONNECT:$sock" STDOUT </dev/null) || true
    expect_eq "$got" ""
    expect_eq "$(read_line A)" "$HELPER_UNAVAILABLE"
    local status=0
    wait_exit "$A_PID" 35 || status=$?
    expect_eq "$status" 1
    assert_clean
}

# The app's whole lifecycle through the real controller, client, key vault, transport and
# helper: enrolment by proof of work, connect, switch, disconnect, access repair, reconnect and
# deletion. The server's peer list follows the registrations at every step.
case_app_lifecycle() {
    setup flat
    srv wg set wg0 peer "$CLI_PUB" remove
    srv ip addr add "$APP_GATEWAY/24" dev wg0
    start_control_plane
    start_app
    local s key first second installation times=()

    s=$(app initialize)
    expect_field "$s" '[.phase, .accepted, .endpoints, .installation] | @tsv' $'disconnected\tfalse\t0\t'
    BASELINE=$(client_state) # now with the app's private keyring home in /tmp
    s=$(app accept)
    expect_field "$s" '[.accepted, .endpoints > 0, .load_error, .installation != null] | @tsv' \
        $'true\ttrue\t\ttrue'
    installation=$(field "$s" .installation)
    s=$(app "onboard privacy")
    expect_field "$s" .selected vpn-privacy-ca
    first=$(field "$(app key)" .key)

    app connect >/dev/null
    s=$(app "wait-connected 30")
    expect_field "$s" '[.phase, .endpoint_id, (.handshake_at | type)] | @tsv' $'connected\tvpn-privacy-ca\tnumber'
    times+=("$(field "$s" .connect_ms)")
    expect_eq "$(server_peers)" "$first "
    assert_app_tunnel

    s=$(app "select vpn-gaming-sg")
    s=$(app "wait-connected 30")
    expect_field "$s" '[.phase, .endpoint_id, .selected] | @tsv' $'connected\tvpn-gaming-sg\tvpn-gaming-sg'
    times+=("$(field "$s" .connect_ms)")
    expect_eq "$(peer_log)" "add $first;remove $first;add $first;"
    expect_eq "$(server_peers)" "$first "
    assert_app_tunnel

    s=$(app disconnect)
    expect_field "$s" '[.phase, .message] | @tsv' $'disconnected\t'
    expect_eq "$(server_peers)" ""
    assert_clean

    s=$(app reset)
    expect_field "$s" '[.phase, .message, .endpoints > 0] | @tsv' \
        $'disconnected\tConnection access reset. Your next connection will use a new device key.\ttrue'
    [ "$(field "$s" .installation)" != "$installation" ] || fail "repair kept the old session"
    second=$(field "$(app key)" .key)
    [ "$second" != "$first" ] || fail "repair kept the old device key"

    app connect >/dev/null
    s=$(app "wait-connected 30")
    expect_field "$s" '[.phase, .endpoint_id] | @tsv' $'connected\tvpn-gaming-sg'
    times+=("$(field "$s" .connect_ms)")
    expect_eq "$(server_peers)" "$second "
    assert_app_tunnel

    s=$(app delete)
    expect_field "$s" '[.result, .phase, .persona, .selected, .accepted, .endpoints, .installation] | @tsv' \
        $'Installation data deleted. VPN consent withdrawn.\tdisconnected\t\t\tfalse\t0\t'
    expect_eq "$(server_peers)" ""
    assert_clean
    expect_eq "$(cli jq -c . "$E2E_DIR/preferences.json")" '{}'
    # The device key went with the data: asking for one now makes a new one.
    [ "$(field "$(app key)" .key)" != "$second" ] || fail "deletion kept the device key"
    log "connect to established (first, switch, after repair): ${times[*]} ms; median $(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p) ms"
}

case "$CASE" in
    connect_flat) case_connect flat ;;
    connect_routed) case_connect routed ;;
    no_handshake) case_no_handshake ;;
    broker_killed) case_broker_killed ;;
    second_launcher) case_second_launcher ;;
    input_closed) case_input_closed ;;
    stranger) case_stranger ;;
    app_lifecycle) case_app_lifecycle ;;
    *) fail "unknown case $CASE" ;;
esac
log "PASS $CASE"
