#!/usr/bin/env bash
# One whole-system case: run.sh CASE HELPER. Needs root; exits 77 (skipped) without it.
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "needs root"; exit 77; }
CASE=$1
export HELPER_BUILT=$2
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/window.sh"
. "$(dirname "$0")/elevation.sh"

# hello, connect, connected with a handshake time, traffic through the tunnel, disconnect, and
# nothing left; the launcher ends when the app closes its input.
case_connect() {
    setup "$1"
    start_launcher A
    expect_eq "$(request A '{"operation":"hello"}')" "$OK_DISCONNECTED"
    connect_session A "$1 layout"
}

# connect_session NAME WHAT: everything of case_connect after the hello.
connect_session() {
    local ms
    ms=$(connect_and_wait "$1")
    log "connect to connected ($2): $ms ms"
    assert_tunnel_works
    cli test -f /run/vellvpn/VellVPN.conf || fail "no configuration file while connected"
    [ "$(cli stat -c %a:%u /run/vellvpn/VellVPN.conf)" = 600:0 ] || fail "configuration file not 0600 root"
    expect_eq "$(request "$1" '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    assert_clean
    close_input "$1"
    local pid
    eval "pid=\$${1}_PID"
    wait_exit "$pid" 35 || fail "launcher exit status $?"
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

# A broker killed outright leaves its tunnel, but not its block: the table went with the
# broker's nftables session, while the userspace WireGuard it started lives on (it holds none of
# the broker's descriptors). The next broker's first stop removes the rest.
case_broker_killed() {
    setup flat
    start_launcher A
    connect_and_wait A >/dev/null
    local broker daemon
    broker=$(broker_of "$A_PID")
    [ -n "$broker" ] || fail "no broker under the launcher"
    daemon=$(daemon_of "$broker")
    [ -n "$daemon" ] || fail "no userspace WireGuard under the broker"
    kill -KILL "$broker"
    wait_exit "$A_PID" 35 || true
    cli ip link show VellVPN >/dev/null 2>&1 || fail "expected a leftover tunnel"
    kill -0 "$daemon" 2>/dev/null || fail "the userspace WireGuard ended with the broker"
    expect_eq "$(firewall_tables)" ""
    start_launcher B
    expect_eq "$(request B '{"operation":"hello"}')" "$OK_DISCONNECTED"
    assert_clean_but_launcher
    close_input B
    wait_exit "$B_PID" 35
    assert_clean
}

# The tunnel's table in the client's listing, if it is there.
firewall_tables() { cli nft list tables inet | grep -x 'table inet vellvpn' || true; }

# The block lives exactly as long as its broker: with the link gone, a running broker (held
# stopped, so that it cannot react) keeps the host blocked; killed with SIGKILL, it leaves the
# host unblocked at once, although nothing ran its stop.
case_broker_death_unblocks() {
    setup flat
    expect_reach 4
    start_launcher A
    connect_and_wait A >/dev/null
    local broker daemon n
    broker=$(broker_of "$A_PID")
    daemon=$(daemon_of "$broker")
    [ -n "$daemon" ] || fail "no userspace WireGuard under the broker"
    kill -STOP "$broker"
    kill -KILL "$daemon"
    for _ in $(seq 100); do cli ip link show VellVPN >/dev/null 2>&1 || break; sleep 0.01; done
    n=$(leak_count 4)
    log "running broker, link gone: $n packets outside the tunnel, table: $(firewall_tables)"
    expect_eq "$n" 0
    expect_eq "$(firewall_tables)" "table inet vellvpn"
    local killed
    killed=$(date +%s%3N)
    kill -KILL "$broker"
    while [ -n "$(firewall_tables)" ] && (( $(date +%s%3N) - killed < 5000 )); do sleep 0.01; done
    log "broker killed to table gone: $(( $(date +%s%3N) - killed )) ms"
    expect_eq "$(firewall_tables)" ""
    n=$(leak_count 4)
    log "killed broker: $n packets reach the server side"
    (( n > 0 )) || fail "the host is still blocked after its broker died"
    wait_exit "$A_PID" 35 || true
    start_launcher B
    expect_eq "$(request B '{"operation":"hello"}')" "$OK_DISCONNECTED"
    assert_clean_but_launcher
    close_input B
    wait_exit "$B_PID" 35
    assert_clean
}

# A link that is set down, or that loses its route, carries nothing while its handshakes still
# renew outside it: the monitor stops the tunnel as for a vanished link, and the host is
# unblocked.
case_link_down() {
    setup flat
    start_launcher A
    local how at
    for how in down route; do
        connect_and_wait A >/dev/null
        at=$(date +%s%3N)
        if [ "$how" = down ]; then
            cli ip link set VellVPN down
        else
            cli ip route del default dev VellVPN table 51820
        fi
        expect_stop_report A
        log "link $how to stop report: $(( $(date +%s%3N) - at )) ms"
        (( $(leak_count 4) > 0 )) || fail "traffic still blocked after the tunnel stopped"
        assert_clean_but_launcher
    done
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    close_input A
    wait_exit "$A_PID" 35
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
    expect_exit "$A_PID" 1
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

# helper_pids ROLE: the installed helper's processes of that role ("--stdio-launcher" or
# "--broker") on this case's client side; other cases running beside it install theirs at the
# same path, in namespaces of their own.
helper_pids() {
    local pid client
    client=$(netns_of "$CLI")
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$INSTALLED" ] || continue
        [ "$(netns_of "$pid")" = "$client" ] || continue
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "$1" && echo "$pid"
    done
    return 0
}

# no_helper_left: within 35 s no launcher or broker runs any more.
no_helper_left() {
    for _ in $(seq 350); do
        [ -z "$(helper_pids --stdio-launcher)$(helper_pids --broker)" ] && return 0
        sleep 0.1
    done
    fail "a helper session still runs: $(helper_pids --stdio-launcher) $(helper_pids --broker)"
}

# The broker dies while the app is connected, its userspace WireGuard going on: the app shows
# the status as unavailable; its disconnect then starts a new helper whose broker removes the
# leftover tunnel, revokes the registration, and leaves no helper running.
case_app_broker_killed() {
    setup flat
    srv wg set wg0 peer "$CLI_PUB" remove
    srv ip addr add "$APP_GATEWAY/24" dev wg0
    start_control_plane
    start_app
    local s broker
    app initialize >/dev/null
    BASELINE=$(client_state)
    app accept >/dev/null
    app "onboard privacy" >/dev/null
    app connect >/dev/null
    s=$(app "wait-connected 30")
    expect_field "$s" .phase connected
    broker=$(helper_pids --broker)
    [ -n "$broker" ] || fail "no broker while connected"
    # shellcheck disable=SC2086 # one pid per word
    kill -KILL $broker
    for _ in $(seq 50); do
        s=$(app state)
        [ "$(field "$s" .phase)" = error ] && break
        sleep 0.2
    done
    expect_field "$s" .message "VPN status is unavailable. Check system network settings."
    cli ip link show VellVPN >/dev/null 2>&1 || fail "expected the leftover tunnel"
    [ -n "$(server_peers)" ] || fail "expected the registration to stay until the disconnect"
    s=$(app disconnect)
    expect_field "$s" '[.phase, .message] | @tsv' $'disconnected\t'
    expect_eq "$(server_peers)" ""
    no_helper_left
    assert_clean
}

# expect_no_leak FAMILY WHAT ROUTE...: with these routes in the main table via the LAN, nothing
# the family's probes send reaches the server side outside the tunnel.
expect_no_leak() {
    local family=$1 what=$2 hop route n
    shift 2
    if [ "$family" = 4 ]; then hop=$LAN_HOP4; else hop=$LAN_HOP6; fi
    for route in "$@"; do cli ip "-$family" route add "$route" via "$hop"; done
    n=$(leak_count "$family")
    for route in "$@"; do cli ip "-$family" route del "$route" via "$hop"; done
    log "leak $LAYOUT IPv$family $what: $n packets"
    expect_eq "$n" 0
}

# While the tunnel is up nothing leaves outside it, whatever the main table says, and DNS goes
# to the Shield gateway only; a vanished link is stopped at the next tick and reported; with no
# tunnel nothing is blocked, and the host's rules come back exactly as they were.
case_leak() {
    LAYOUT=$1
    setup "$1"
    expect_reach 4
    expect_reach 6
    start_launcher A
    connect_and_wait A >/dev/null
    assert_tunnel_works

    expect_no_leak 4 "plain"
    expect_no_leak 4 "0.0.0.0/1 + 128.0.0.0/1" 0.0.0.0/1 128.0.0.0/1
    expect_no_leak 4 "10.0.0.0/8 over the Shield gateway" 10.0.0.0/8
    expect_no_leak 6 "plain"
    expect_no_leak 6 "::/1 + 8000::/1" ::/1 8000::/1
    expect_no_leak 6 "2000::/3" 2000::/3

    reset_counts
    cli bash -c 'for r; do echo query >"/dev/udp/$r/53"; timeout 0.5 bash -c "exec 3<>/dev/tcp/$r/53" & done; wait' \
        sh "$GATEWAY" "$BASE_RESOLVER" "$SERVER_IP" 10.70.9.53 "$SERVER_IP6" fd70::9:1 >/dev/null 2>&1 || true
    # The gateway's query went first: once it is through the tunnel, the others would be too.
    for _ in $(seq 30); do
        (( $(server_count dns_gateway) >= 1 )) && break
        sleep 0.1
    done
    (( $(server_count dns_gateway) >= 1 )) || fail "DNS to the Shield gateway did not pass the tunnel"
    log "DNS $LAYOUT to other resolvers: $(server_count dns_other) packets"
    expect_eq "$(server_count dns_other)" 0

    # The link vanishes while the broker cannot react (stopped): the block still holds.
    local broker daemon
    broker=$(broker_of "$A_PID")
    daemon=$(daemon_of "$broker")
    [ -n "$daemon" ] || fail "no userspace WireGuard under the broker"
    kill -STOP "$broker"
    kill -KILL "$daemon"
    for _ in $(seq 100); do cli ip link show VellVPN >/dev/null 2>&1 || break; sleep 0.01; done
    local n4 n6
    n4=$(leak_count 4)
    n6=$(leak_count 6)
    kill -CONT "$broker"
    log "leak $LAYOUT killed link: IPv4 $n4, IPv6 $n6 packets"
    expect_eq "$n4 $n6" "0 0"
    expect_stop_report A
    assert_clean_but_launcher

    # Once more as it happens: killed while the broker runs, reported within a tick.
    connect_and_wait A >/dev/null
    broker=$(broker_of "$A_PID")
    local killed=$(date +%s%3N)
    kill -KILL "$(daemon_of "$broker")"
    expect_stop_report A
    log "killed link to stop report ($LAYOUT): $(( $(date +%s%3N) - killed )) ms"
    (( $(leak_count 4) > 0 )) || fail "traffic still blocked after the tunnel stopped"
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    close_input A
    wait_exit "$A_PID" 35
    assert_clean
}

# expect_stop_report NAME: the status says the VPN stopped within 5 s (a tick and the stop).
expect_stop_report() {
    local reply
    for _ in $(seq 25); do
        reply=$(request "$1" '{"operation":"status"}')
        [ "$reply" = "$NO_HANDSHAKE" ] && return 0
        sleep 0.2
    done
    fail "no stop report 5 s after the link vanished: $reply"
}

# Where new interfaces get no IPv6 the tunnel carries IPv4 only and IPv6 stays blocked; with
# IPv6 off everywhere the tunnel still comes up and goes.
case_ipv6_off() {
    LAYOUT=flat
    setup flat
    cli sysctl -qw net.ipv6.conf.default.disable_ipv6=1
    expect_reach 6
    start_launcher A
    connect_and_wait A >/dev/null
    cli ping -c 1 -W 3 "$GATEWAY" >/dev/null || fail "no IPv4 through the tunnel"
    expect_eq "$(cli ip -6 addr show dev VellVPN)" ""
    expect_no_leak 6 "IPv6 off for new interfaces"
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    assert_clean

    cli sysctl -qw net.ipv6.conf.all.disable_ipv6=1
    BASELINE=$(client_state)
    connect_and_wait A >/dev/null
    cli ping -c 1 -W 3 "$GATEWAY" >/dev/null || fail "no IPv4 through the tunnel"
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    assert_clean
    close_input A
    wait_exit "$A_PID" 35
}

# A socket left where the userspace WireGuard puts its own, with nothing behind it, neither
# blocks the connect nor outlives it.
case_stale_socket() {
    setup flat
    cli install -d -m 0700 /run/wireguard
    # A socket bound by a process that has ended: the file stays and nothing listens on it.
    cli python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \
        /run/wireguard/VellVPN.sock
    cli test -S /run/wireguard/VellVPN.sock || fail "no stale socket"
    start_launcher A
    connect_and_wait A >/dev/null
    assert_tunnel_works
    local broker
    broker=$(broker_of "$A_PID")
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    expect_eq "$(daemon_of "$broker")" ""
    cli test -e /run/wireguard/VellVPN.sock && fail "the control socket outlived the tunnel"
    assert_clean
    close_input A
    wait_exit "$A_PID" 35
}

# race_foreign_interface TOOL WHEN: another program makes an interface of the tunnel's name the
# first time the helper runs TOOL (an absolute path) with arguments matching the pattern WHEN
# (a pattern of sh's case) after the race is armed; the connect fails and the interface is
# left to its owner.
race_foreign_interface() {
    local tool=$1 when=$2
    cli install -d -m 0700 "$E2E_DIR"
    cli cp "$tool" "$E2E_DIR/tool"
    cli cp /usr/bin/ip "$E2E_DIR/ip"
    cli sh -c 'cat >"$1" && chmod 0755 "$1"' sh "$E2E_DIR/racing" <<SCRIPT
#!/bin/sh
case "\$*" in
$when) [ -e $E2E_DIR/race ] && rm -f $E2E_DIR/race && $E2E_DIR/ip link add VellVPN type bridge ;;
esac
exec $E2E_DIR/tool "\$@"
SCRIPT
    cli mount --bind "$E2E_DIR/racing" "$tool"
    start_launcher A
    expect_eq "$(request A '{"operation":"hello"}')" "$OK_DISCONNECTED"
    cli touch "$E2E_DIR/race"
    local reply
    reply=$(request A "$(connect_line)")
    [[ $reply == '{"ok":false,'* ]] || fail "connect over a foreign interface: $reply"
    cli test -e "$E2E_DIR/race" && fail "the connect did not reach $tool"
    [[ $(cli ip -d link show VellVPN) == *bridge* ]] || fail "the foreign interface was removed"
    cli test -e /run/vellvpn/VellVPN.link && fail "the foreign interface was recorded as ours"
    cli ip link del VellVPN
    expect_eq "$(request A '{"operation":"disconnect"}')" "$OK_DISCONNECTED"
    close_input A
    wait_exit "$A_PID" 35
    assert_clean
}

# Between the stop and the start of a connect (from within the resolver tool the stop runs).
case_foreign_interface() {
    setup flat
    race_foreign_interface /usr/sbin/resolvconf '-d*'
}

# While the start runs, after the configuration file is written and the block loaded (from
# within the link tool the start runs): what the start had made goes again.
case_foreign_interface_during_start() {
    setup flat
    race_foreign_interface /usr/bin/ip '"link add dev VellVPN type wireguard"'
}

# The real window through first run to connected and back, pressed over its accessibility
# tree: the server's peer list follows the registration, the tunnel carries traffic, and the
# client side is clean again after the disconnect.
case_window_first_run() {
    setup flat
    srv wg set wg0 peer "$CLI_PUB" remove
    srv ip addr add "$APP_GATEWAY/24" dev wg0
    start_control_plane_for_window
    start_window
    drive wait --role "push button" --timeout 60 "Agree & continue" >/dev/null
    BASELINE=$(client_state) # now with the window's display, home and session in /tmp
    first_run_to_connected
    local peers
    peers=$(server_peers)
    [[ $peers =~ ^[A-Za-z0-9+/]{43}=\ $ ]] || fail "expected one peer on the server, got: $peers"
    expect_eq "$(peer_log)" "add ${peers% };"
    assert_app_tunnel
    disconnect_in_window
    expect_eq "$(server_peers)" ""
    expect_eq "$(peer_log)" "add ${peers% };remove ${peers% };"
    assert_clean
}

# The launcher run by an unprivileged user starts the broker through pkexec: allowed by polkit,
# the broker runs as root under the user's launcher and carries a whole connect and disconnect,
# with the socket in the user's runtime directory or, without one, in /tmp. Refused by the
# rule, cancelled at a real prompt, or terminated while the prompt is pending, the app gets the
# first fixed line, the launcher exits with 1 and leaves no socket.
case_elevation() {
    elevation_tools_present ||
        { echo "needs polkitd, pkexec, pkttyagent, dbus-daemon, setpriv and script"; exit 77; }
    setup flat
    setup_elevation

    as_user "$ALLOWED_UID" "/run/user/$ALLOWED_UID"
    start_launcher A "${AS_USER[@]}"
    expect_eq "$(request A '{"operation":"hello"}')" "$OK_DISCONNECTED"
    local broker
    broker=$(broker_of "$A_PID")
    expect_eq "$(uid_of "$A_PID"):$(uid_of "$broker")" "$ALLOWED_UID:0"
    expect_eq "$(readlink "/proc/$broker/exe")" "$INSTALLED"
    polkit_asked "$ALLOWED_USER" "$A_PID"
    connect_session A "as $ALLOWED_USER through pkexec"

    as_user "$ALLOWED_UID"
    start_launcher B "${AS_USER[@]}"
    expect_eq "$(request B '{"operation":"hello"}')" "$OK_DISCONNECTED"
    close_input B
    wait_exit "$B_PID" 35
    polkit_asked "$ALLOWED_USER" "$B_PID"
    assert_clean

    as_user "$REFUSED_UID" "/run/user/$REFUSED_UID"
    start_launcher R "${AS_USER[@]}"
    expect_eq "$(request R '{"operation":"hello"}')" "$HELPER_UNAVAILABLE"
    expect_exit "$R_PID" 1
    polkit_asked "$REFUSED_USER" "$R_PID"
    expect_eq "$(cli ls -A "/run/user/$REFUSED_UID")" ""
    assert_clean

    # A real prompt, which the user cancels (Ctrl+C in the agent): the same line and status.
    start_prompted_launcher P
    printf '\003' >&"$P_AGENT"
    expect_eq "$(read_line P)" "$HELPER_UNAVAILABLE"
        expect_exit "$P_PID" 1

    # The launcher terminated while its prompt is pending: it ends the pending pkexec (running
    # as the same user) and answers as for a refusal.
    start_prompted_launcher Q
    local pending
    pending=$(broker_of "$Q_PID")
    expect_eq "$(readlink "/proc/$pending/exe")" /usr/bin/pkexec
    kill -TERM "$Q_PID"
    expect_eq "$(read_line Q)" "$HELPER_UNAVAILABLE"
        expect_exit "$Q_PID" 1
    for _ in $(seq 100); do readlink "/proc/$pending/exe" >/dev/null || break; sleep 0.05; done
    readlink "/proc/$pending/exe" >/dev/null && fail "the pending pkexec outlived its launcher"
    expect_eq "$(cli ls -A "/run/user/$PROMPTED_UID")" ""
    assert_clean
}

case "$CASE" in
    connect_flat) case_connect flat ;;
    connect_routed) case_connect routed ;;
    no_handshake) case_no_handshake ;;
    broker_killed) case_broker_killed ;;
    broker_death_unblocks) case_broker_death_unblocks ;;
    link_down) case_link_down ;;
    foreign_interface_during_start) case_foreign_interface_during_start ;;
    second_launcher) case_second_launcher ;;
    input_closed) case_input_closed ;;
    stranger) case_stranger ;;
    app_lifecycle) case_app_lifecycle ;;
    app_broker_killed) case_app_broker_killed ;;
    leak_flat) case_leak flat ;;
    leak_routed) case_leak routed ;;
    ipv6_off) case_ipv6_off ;;
    stale_socket) case_stale_socket ;;
    foreign_interface) case_foreign_interface ;;
    window_first_run) case_window_first_run ;;
    elevation) case_elevation ;;
    *) fail "unknown case $CASE" ;;
esac
log "PASS $CASE"
