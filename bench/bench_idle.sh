#!/usr/bin/env bash
# The CPU that each of VellVPN's processes uses while connected and idle, over a real tunnel in
# network namespaces: the app core (the console over the real controller, adapter and transport),
# the helper's launcher and broker, and the userspace WireGuard the broker runs. The time of the
# children a process ran and reaped (tools) counts as its own. Needs root.
# bench_idle.sh E2E_DIR HELPER APP_CONSOLE DEV_CONTROL_PLANE SECRET_SERVICE_WRAPPER
# IDLE_SECONDS (default 60) sets the length of the measurement.
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "bench idle: needs root (it creates network namespaces)" >&2; exit 1; }
E2E_SOURCE=$1
export HELPER_BUILT=$2 APP_CONSOLE=$3 DEV_CONTROL_PLANE=$4 SECRET_SERVICE_WRAPPER=$5
IDLE=${IDLE_SECONDS:-60}
TARGET_PERCENT=0.5
. "$E2E_SOURCE/lib.sh"

setup flat
srv wg set wg0 peer "$CLI_PUB" remove
srv ip addr add "$APP_GATEWAY/24" dev wg0
start_control_plane
start_app
app initialize >/dev/null
app accept >/dev/null
app "onboard privacy" >/dev/null
app connect >/dev/null
s=$(app "wait-connected 30")
expect_field "$s" .phase connected
# The first polls after the connect are not idle yet.
sleep 3

# VellVPN's processes on the client side, as "role pid" lines.
processes() {
    local ns pid exe role
    ns=$(netns_of "$CLI")
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$(netns_of "$pid")" = "$ns" ] || continue
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        case "$exe" in
            /opt/vellvpn/vellvpn-app-console) role=app ;;
            /opt/vellvpn/vellvpn-helper)
                # The broker is the launcher's child.
                if [ "$(readlink "/proc/$(awk '{print $4}' "/proc/$pid/stat")/exe" 2>/dev/null)" = "$exe" ]; then
                    role=broker
                else
                    role=launcher
                fi ;;
            /usr/bin/wireguard-go) role=wireguard-go ;;
            *) continue ;;
        esac
        echo "$role $pid"
    done
}

# Nanoseconds on the CPU of a process: its threads' run time as the scheduler counts it (exact,
# where the clock-tick counts only sample), plus the children it reaped (tools), in ticks.
cpu_ns() {
    local hz threads children
    hz=$(getconf CLK_TCK)
    threads=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}')
    children=$(awk -v hz="$hz" '{printf "%.0f", ($16 + $17) * 1e9 / hz}' "/proc/$1/stat")
    echo $(( threads + children ))
}

mapfile -t PROCS < <(processes | sort)
[ "${#PROCS[@]}" = 4 ] || fail "expected the app, launcher, broker and userspace WireGuard: ${PROCS[*]}"
declare -A BEFORE
for p in "${PROCS[@]}"; do BEFORE[$p]=$(cpu_ns "${p#* }"); done
start=$(date +%s%N)
sleep "$IDLE"
elapsed_ns=$(( $(date +%s%N) - start ))
expect_field "$(app state)" .phase connected

total=0
echo "CPU while connected and idle for $IDLE s (percent of one core):"
for p in "${PROCS[@]}"; do
    used=$(( $(cpu_ns "${p#* }") - BEFORE[$p] ))
    total=$(( total + used ))
    awk -v r="${p% *}" -v pid="${p#* }" -v t="$used" -v ns="$elapsed_ns" \
        'BEGIN { printf "  %-14s pid %-8s %6.3f %%\n", r, pid, t / ns * 100 }'
done
awk -v t="$total" -v ns="$elapsed_ns" -v target="$TARGET_PERCENT" 'BEGIN {
    p = t / ns * 100
    printf "  %-23s %6.3f %% (target at most %s %%: %s)\n", "all together", p, target, p <= target ? "met" : "missed"
}'
app disconnect >/dev/null
