# Fixture for the whole-system tests: a WireGuard server and a client side, each in network and
# mount namespaces of its own (and a router between them in the routed layout), the helper
# installed into a root-owned directory on the client side, and the app's side of the line
# protocol driven through FIFOs. Everything it makes is removed on every way out.
set -euo pipefail

HELPER_BUILT=${HELPER_BUILT:?the built helper}
INSTALLED=/opt/vellvpn/vellvpn-helper
TUNNEL_IP=10.70.9.2
GATEWAY=10.70.9.1
SERVER_IP=198.51.100.1
BASE_RESOLVER=198.51.100.53
PROBE=203.0.113.7
SERVER_IP6=2001:db8:1::1
PROBE6=2001:db8:ffff::7
APP_GATEWAY=10.70.1.1 # the development control plane's first gateway

WORK=$(mktemp -d /tmp/vellvpn-e2e.XXXXXX)
HOLDERS=()
LAUNCHERS=()
CLEANUP_PATHS=() # made outside WORK by a case, removed at the end
CLI= SRV= RTR=
. "$(dirname "${BASH_SOURCE[0]}")/app_driver.sh"

# Inode of a process's network namespace.
netns_of() { stat -L -c %i "/proc/$1/ns/net" 2>/dev/null || true; }

# Ends every process inside the namespaces this run created, then the holders themselves.
cleanup() {
    local status=$?
    set +e
    local inodes=() pid holder
    for holder in "${HOLDERS[@]}"; do inodes+=("$(netns_of "$holder")"); done
    for pid in "${LAUNCHERS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        local ino
        ino=$(netns_of "$pid")
        [ -n "$ino" ] || continue
        for holder in "${HOLDERS[@]}"; do
            [ "$pid" = "$holder" ] && continue 2
        done
        for i in "${inodes[@]}"; do
            [ "$ino" = "$i" ] && kill -KILL "$pid" 2>/dev/null
        done
    done
    for holder in "${HOLDERS[@]}"; do kill -KILL "$holder" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK" "${CLEANUP_PATHS[@]}"
    host_unchanged || status=1
    exit $status
}

host_state() {
    ip -o link show | awk '{print $2}'
    ip -br addr
    ip -4 rule; ip -6 rule; ip -4 route show table all; ip -6 route show table all
    cat /etc/resolv.conf
    ! command -v nft >/dev/null || nft list ruleset
}

# Files of the host that a case mounts over on the client side: their contents must stay as
# they were.
HOST_FILES=()
HOST_FILES_BEFORE=
watch_host_files() {
    HOST_FILES+=("$@")
    HOST_FILES_BEFORE=$(host_files)
}
host_files() {
    [ ${#HOST_FILES[@]} = 0 ] || find "${HOST_FILES[@]}" -type f -exec sha256sum {} +
}

HOST_BEFORE=$(host_state)
host_unchanged() {
    [ "$(host_state)" = "$HOST_BEFORE" ] || { echo "FAIL: the host's network state changed" >&2; return 1; }
    [ "$(host_files)" = "$HOST_FILES_BEFORE" ] ||
        { echo "FAIL: the host's files changed: ${HOST_FILES[*]}" >&2; return 1; }
    log "the host's network is as before${HOST_FILES[0]:+, and so are its files}"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# new_holder VAR: a process holding fresh network and mount namespaces; its pid goes to VAR.
new_holder() {
    unshare --net --mount --propagation private sleep infinity </dev/null >/dev/null 2>&1 &
    local pid=$!
    HOLDERS+=("$pid")
    # unshare replaces itself with sleep once the namespaces exist.
    for _ in $(seq 200); do
        [ "$(readlink /proc/$pid/exe 2>/dev/null)" = "$(readlink -f "$(command -v sleep)")" ] && break
        sleep 0.01
    done
    nsenter -t "$pid" -n -m mount -t tmpfs -o mode=0755 tmpfs /run
    nsenter -t "$pid" -n ip link set lo up
    printf -v "$1" %s "$pid"
}

in_ns() {
    local pid=$1
    shift
    nsenter -t "$pid" -n -m -- "$@"
}
cli() { in_ns "$CLI" "$@"; }
srv() { in_ns "$SRV" "$@"; }

# install_in_client SOURCE DEST MODE: a file of the host copied into the client's mount namespace
# through standard input, so that it arrives wherever the checkout is (the client's own /tmp
# hides a build tree under the host's /tmp).
install_in_client() {
    cli sh -c 'cat >"$1" && chmod "$2" "$1"' sh "$2" "$3" <"$1"
}

# setup flat|routed [server port]
setup() {
    local layout=$1 listen=${2:-51820}
    new_holder SRV
    new_holder CLI
    # Both families on the way out; the server side also holds the base resolver. In the routed
    # layout the router sends whatever it gets on to the server, so that every packet that leaves
    # the client outside the tunnel reaches the server side, where leak_count sees it.
    if [ "$layout" = flat ]; then
        srv ip link add vs type veth peer name vc netns "$CLI"
        cli ip addr add 198.51.100.2/24 dev vc
        cli ip addr add 2001:db8:1::2/64 dev vc nodad
        LAN_HOP4=$SERVER_IP LAN_HOP6=$SERVER_IP6
    else
        new_holder RTR
        in_ns "$RTR" sysctl -qw net.ipv4.ip_forward=1 net.ipv6.conf.all.forwarding=1
        in_ns "$RTR" ip link add rs type veth peer name vs netns "$SRV"
        in_ns "$RTR" ip link add rc type veth peer name vc netns "$CLI"
        in_ns "$RTR" ip addr add 198.51.100.254/24 dev rs
        in_ns "$RTR" ip addr add 2001:db8:1::fe/64 dev rs nodad
        in_ns "$RTR" ip addr add 192.0.2.1/24 dev rc
        in_ns "$RTR" ip addr add 2001:db8:2::1/64 dev rc nodad
        in_ns "$RTR" ip link set rs up
        in_ns "$RTR" ip link set rc up
        in_ns "$RTR" ip route add default via "$SERVER_IP"
        in_ns "$RTR" ip -6 route add default via "$SERVER_IP6"
        cli ip addr add 192.0.2.2/24 dev vc
        cli ip addr add 2001:db8:2::2/64 dev vc nodad
        LAN_HOP4=192.0.2.1 LAN_HOP6=2001:db8:2::1
    fi
    srv ip addr add "$SERVER_IP/24" dev vs
    srv ip addr add "$BASE_RESOLVER/32" dev vs
    srv ip addr add "$SERVER_IP6/64" dev vs nodad
    srv ip link set vs up
    cli ip link set vc up
    if [ "$layout" = routed ]; then
        srv ip route add 192.0.2.0/24 via 198.51.100.254
        srv ip -6 route add 2001:db8:2::/64 via 2001:db8:1::fe
        cli ip route add default via 192.0.2.1
        cli ip -6 route add default via 2001:db8:2::1
    fi
    srv nft -f - <<RULES
table inet e2e {
    counter leaked {}
    counter dns_gateway {}
    counter dns_other {}
    chain seen {
        type filter hook prerouting priority -300;
        iifname "wg0" ip daddr $GATEWAY meta l4proto { tcp, udp } th dport 53 counter name dns_gateway accept
        meta l4proto { tcp, udp } th dport 53 counter name dns_other
        iifname "vs" udp dport 51820 accept
        iifname "vs" icmpv6 type { nd-neighbor-solicit, nd-neighbor-advert, nd-router-solicit, mld-listener-report, mld2-listener-report } accept
        iifname "vs" counter name leaked
    }
}
RULES

    (umask 077; wg genkey >"$WORK/srv.key"; wg genkey >"$WORK/cli.key")
    SRV_PUB=$(wg pubkey <"$WORK/srv.key")
    CLI_KEY=$(cat "$WORK/cli.key")
    CLI_PUB=$(wg pubkey <"$WORK/cli.key")
    srv wireguard-go -f wg0 >/dev/null 2>&1 &
    for _ in $(seq 500); do srv test -S /run/wireguard/wg0.sock && break; sleep 0.01; done
    srv wg set wg0 listen-port "$listen" private-key "$WORK/srv.key" \
        peer "$CLI_PUB" allowed-ips "$TUNNEL_IP/32,fd70::9:2/128"
    srv ip addr add "$GATEWAY/24" dev wg0
    srv ip -6 addr add fd70::9:1/64 dev wg0
    srv ip link set wg0 mtu 1280 up

    # The client side: resolver managed by resolvconf, helper installed below root-owned folders.
    printf '# Generated by resolvconf\nnameserver %s\n' "$BASE_RESOLVER" >"$WORK/resolv.conf"
    cli mount --bind "$WORK/resolv.conf" /etc/resolv.conf
    cli mount -t tmpfs -o mode=1777 tmpfs /tmp
    cli mount -t tmpfs -o mode=0755 tmpfs /opt
    cli install -d -m 0755 /opt/vellvpn
    install_in_client "$HELPER_BUILT" "$INSTALLED" 0755
    printf 'nameserver %s\n' "$BASE_RESOLVER" | cli resolvconf -a vc
    # A rule set of the host's own, which the tunnel must leave as it found it.
    cli nft -f - <<'RULES'
table inet host {
    chain out {
        type filter hook output priority 10; policy accept;
        tcp dport 22 counter accept
    }
}
RULES
    BASELINE=$(client_state)
}

connect_line() {
    local port=${1:-51820}
    printf '{"operation":"connect","config":{"endpoint_id":"vpn-e2e","endpoint":"%s:%s","server_public_key":"%s","address":"%s/32","ipv6_address":"fd70::9:2/128","dns":["%s"],"allowed_routes":["0.0.0.0/0","::/0"],"mtu":1280,"persistent_keepalive":25,"private_key":"%s"}}' \
        "$SERVER_IP" "$port" "$SRV_PUB" "$TUNNEL_IP" "$GATEWAY" "$CLI_KEY"
}

# Everything the tunnel may change on the client side.
client_state() {
    cli ip -o link show | awk '{print $2}'
    cli ip -4 rule; cli ip -6 rule
    cli nft list ruleset
    cli ip -4 route show table all; cli ip -6 route show table all | grep -v '^local\|^multicast\|fe80' || true
    cli cat /etc/resolv.conf
    cli ls -A /run/vellvpn 2>/dev/null | grep -v '^lock$' || true
    cli ls -A /run/wireguard 2>/dev/null || true
    cli ls -A /tmp
}

assert_clean() {
    local now
    now=$(client_state)
    [ "$now" = "$BASELINE" ] || fail "client side not restored:
--- before
$BASELINE
--- after
$now"
}

# start_launcher NAME [wrapper...]: the app's view of one helper session, through two FIFOs.
start_launcher() {
    local name=$1
    shift
    mkfifo "$WORK/$name.in" "$WORK/$name.out"
    # Straight from this shell, so that $! is the launcher (or its wrapper) itself.
    nsenter -t "$CLI" -n -m -- "$@" "$INSTALLED" --stdio-launcher <"$WORK/$name.in" >"$WORK/$name.out" &
    local pid=$!
    LAUNCHERS+=("$pid")
    eval "${name}_PID=$pid"
    exec {w}>"$WORK/$name.in"
    exec {r}<"$WORK/$name.out"
    eval "${name}_W=$w ${name}_R=$r"
}

# How long a helper's answer may take: above the helper's own limits (10 s for a new userspace
# WireGuard to get ready, 5 s for an old one to exit), so that on a loaded machine the helper, not
# this harness, says when a step took too long; a helper that never answers still fails.
REPLY_LIMIT=30

# request NAME LINE: sends one line and prints the one response line (REPLY_LIMIT at most).
request() {
    local w r line
    eval "w=\$${1}_W r=\$${1}_R"
    printf '%s\n' "$2" >&"$w"
    IFS= read -r -t "$REPLY_LIMIT" line <&"$r" || fail "no response from $1 to ${2:0:40}"
    printf '%s\n' "$line"
}

# read_line NAME: the next line the helper writes, or fails after REPLY_LIMIT.
read_line() {
    local r line
    eval "r=\$${1}_R"
    IFS= read -r -t "$REPLY_LIMIT" line <&"$r" || return 1
    printf '%s\n' "$line"
}

close_input() {
    local w
    eval "w=\$${1}_W"
    exec {w}>&-
}

# wait_exit PID SECONDS: the process's exit status, or fails when it is still running.
wait_exit() {
    local pid=$1 limit=$2
    for _ in $(seq $((limit * 20))); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" && return 0 || return $?; }
        sleep 0.05
    done
    fail "process $pid still running after ${limit}s"
}

# expect_exit PID STATUS: the process ends within 35 s with that status.
expect_exit() {
    local status=0
    wait_exit "$1" 35 || status=$?
    expect_eq "$status" "$2"
}

OK_DISCONNECTED='{"ok":true,"status":{"phase":"disconnected"}}'
OK_CONNECTING='{"ok":true,"status":{"phase":"connecting","endpoint_id":"vpn-e2e"}}'
CONNECTED_RE='^\{"ok":true,"status":\{"phase":"connected","endpoint_id":"vpn-e2e","handshake_at":([0-9]+)\}\}$'
HELPER_UNAVAILABLE='{"ok":false,"status":{"phase":"error","message":"VPN authorization was not granted or the helper is unavailable."}}'
SESSION_BUSY='{"ok":false,"status":{"phase":"error","message":"Another VPN session is active or permissions are unavailable."}}'
NO_HANDSHAKE='{"ok":true,"status":{"phase":"error","message":"No recent encrypted handshake. VPN stopped; try another connection."}}'

# connect_and_wait NAME: connect, then poll "status" once a second, as the app does, until
# "connected"; prints the milliseconds from the connect request to that answer.
connect_and_wait() {
    local name=$1 start reply
    start=$(date +%s%3N)
    expect_eq "$(request "$name" "$(connect_line)")" "$OK_CONNECTING"
    for _ in $(seq 40); do
        sleep 0.25
        reply=$(request "$name" '{"operation":"status"}')
        if [[ $reply =~ $CONNECTED_RE ]]; then
            local now=$(( $(date +%s) * 1000 ))
            local at=${BASH_REMATCH[1]}
            (( at <= now + 5000 && at >= now - 180000 )) || fail "handshake time $at is off"
            echo $(( $(date +%s%3N) - start ))
            return 0
        fi
    done
    fail "no connected status: $reply"
}

# The tunnel carries traffic, routes every outside address and names the Shield gateway as the
# only resolver.
assert_tunnel_works() {
    local gateway=${1:-$GATEWAY}
    cli ping -c 1 -W 3 "$gateway" >/dev/null || fail "no ping to the gateway through the tunnel"
    local route
    route=$(cli ip route get "$PROBE")
    [[ $route == *"dev VellVPN"* ]] || fail "outside address not routed through the tunnel: $route"
    route=$(cli ip route get "$SERVER_IP" mark 51820)
    [[ $route != *"dev VellVPN"* ]] || fail "the tunnel's own packets would enter the tunnel: $route"
    local resolvers
    resolvers=$(cli grep '^nameserver' /etc/resolv.conf)
    expect_eq "$resolvers" "nameserver $gateway"
}

assert_app_tunnel() { assert_tunnel_works "$APP_GATEWAY"; }

# The server side's counts of what arrived there: outside the tunnel (leaked), DNS to the Shield
# gateway through the tunnel (dns_gateway), and DNS to anything else on any path (dns_other).
server_count() {
    srv nft -j list counter inet e2e "$1" | jq '.nftables[] | select(.counter) | .counter.packets'
}
reset_counts() { srv nft reset counters table inet e2e >/dev/null; }

# probe 4|6: packets from the client towards the server side's plain address, the probe address
# and the Shield gateway's resolver, over ICMP, UDP and TCP; sending each may fail.
probe() {
    local targets
    if [ "$1" = 4 ]; then targets="$SERVER_IP $PROBE $GATEWAY"; else targets="$SERVER_IP6 $PROBE6"; fi
    cli bash -c '
        for a in '"$targets"'; do
            ping -c 1 -W 0.3 "$a" &
            for p in 9 53; do
                echo probe >"/dev/udp/$a/$p"
                timeout 0.3 bash -c "exec 3<>/dev/tcp/$a/$p" &
            done
        done
        wait' >/dev/null 2>&1 || true
    sleep 0.1
}

# leak_count 4|6: what the family's probes bring to the server side outside the tunnel.
leak_count() {
    reset_counts
    probe "$1"
    server_count leaked
}

# expect_reach 4|6: with no tunnel, the family's probes reach the server side (once the fresh
# links take IPv6), so that a count of 0 later means something.
expect_reach() {
    for _ in $(seq 20); do
        (( $(leak_count "$1") > 0 )) && return 0
        sleep 0.2
    done
    fail "IPv$1 probes do not reach the server side without a tunnel"
}

# The broker under a launcher, and the userspace WireGuard it started.
broker_of() {
    local children
    read -r children <"/proc/$1/task/$1/children"
    echo "$children"
}
daemon_of() {
    local pid
    for pid in $(cat /proc/"$1"/task/*/children); do
        [ "$(readlink "/proc/$pid/exe")" = /usr/bin/wireguard-go ] && echo "$pid"
    done
    return 0
}

# The app side: the development control plane and the real app core (a console that drives the
# controller line by line), both in the client's namespaces; the control plane mirrors every
# registration into the server's WireGuard peer list through a peer command, which logs them.
E2E_DIR=/opt/vellvpn-e2e
PILOT_TOKEN=e2e-pilot-token-0123456789abcdefghijkl

# start_control_plane [OPTION...]: the options go after the defaults, so they override them.
start_control_plane() {
    cli install -d -m 0700 "$E2E_DIR"
    cat >"$WORK/peer-command" <<SCRIPT
#!/bin/sh
set -eu
echo "\$1 \$2" >>$E2E_DIR/peers.log
case \$1 in
add) exec nsenter -t $SRV -n -m wg set wg0 peer "\$2" allowed-ips "\$3,\$4" ;;
remove) exec nsenter -t $SRV -n -m wg set wg0 peer "\$2" remove ;;
esac
exit 2
SCRIPT
    install_in_client "$WORK/peer-command" "$E2E_DIR/peer-command" 0700
    cli touch "$E2E_DIR/peers.log"
    install_in_client "$DEV_CONTROL_PLANE" "$E2E_DIR/vellvpn-dev-control-plane" 0700
    cli "$E2E_DIR/vellvpn-dev-control-plane" --port 0 --difficulty 20 --pilot-token "$PILOT_TOKEN" \
        --ca-out "$E2E_DIR/ca.pem" --tunnel-endpoint "$SERVER_IP:51820" \
        --tunnel-server-key "$SRV_PUB" --peer-command "$E2E_DIR/peer-command" "$@" \
        >"$WORK/control-plane.out" 2>"$WORK/control-plane.err" &
    LAUNCHERS+=("$!")
    for _ in $(seq 500); do
        API=$(head -n 1 "$WORK/control-plane.out")
        [ -n "$API" ] && return 0
        sleep 0.01
    done
    fail "the control plane did not start: $(cat "$WORK/control-plane.err")"
}

start_app() {
    install_in_client "$APP_CONSOLE" /opt/vellvpn/vellvpn-app-console 0755
    install_in_client "$SECRET_SERVICE_WRAPPER" "$E2E_DIR/with-secret-service.sh" 0700
    mkfifo "$WORK/app.in" "$WORK/app.out"
    nsenter -t "$CLI" -n -m -- env QT_QPA_PLATFORM=offscreen sh "$E2E_DIR/with-secret-service.sh" \
        /opt/vellvpn/vellvpn-app-console --api "$API" --ca "$E2E_DIR/ca.pem" \
        --pilot-token "$PILOT_TOKEN" --preferences "$E2E_DIR/preferences.json" \
        <"$WORK/app.in" >"$WORK/app.out" 2>"$WORK/app.err" &
    LAUNCHERS+=("$!")
    exec {APP_W}>"$WORK/app.in"
    exec {APP_R}<"$WORK/app.out"
}

server_peers() { srv wg show wg0 peers | sort | tr '\n' ' '; }

peer_log() { cli cat "$E2E_DIR/peers.log" | tr '\n' ';'; }
