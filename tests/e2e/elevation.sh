# The real elevation path in the client's namespaces (sourced after lib.sh): unprivileged test
# users, a system bus and polkit daemon of the client's own, and the shipped polkit action with
# the installed helper's path. Everything is mounted over inside the client's mount namespace,
# so the host's files stay as they are. Needs POLICY_TEMPLATE (the action's source).
POLKITD=/usr/lib/polkit-1/polkitd
POLKIT_STAGE=/run/vellvpn-e2e-polkit
BROKER_ACTION=com.vellvpn.helper.broker
# The test users and what the test's rule answers each for the broker's action: allowed
# without a password, refused (as a declined prompt is), and asked for a password by an agent.
ALLOWED_USER=vellvpntest ALLOWED_UID=4242
REFUSED_USER=vellvpnrefused REFUSED_UID=4243
PROMPTED_USER=vellvpnprompted PROMPTED_UID=4244
TEST_USERS=("$ALLOWED_USER:$ALLOWED_UID:YES" "$REFUSED_USER:$REFUSED_UID:NO"
    "$PROMPTED_USER:$PROMPTED_UID:AUTH_ADMIN")

elevation_tools_present() {
    [ -x "$POLKITD" ] && [ -u /usr/bin/pkexec ] && command -v dbus-daemon >/dev/null &&
        command -v dbus-send >/dev/null && command -v setpriv >/dev/null &&
        command -v pkttyagent >/dev/null && command -v script >/dev/null
}

# The test users, seen by pkexec and polkitd alike through copies of passwd and group, each
# with a private runtime directory.
add_test_users() {
    local entry name uid
    cli install -d -m 0755 /run/user
    cat /etc/passwd >"$WORK/passwd"
    cat /etc/group >"$WORK/group"
    for entry in "${TEST_USERS[@]}"; do
        IFS=: read -r name uid _ <<<"$entry"
        ! getent passwd "$name" "$uid" >/dev/null || fail "a user $name or $uid exists already"
        echo "$name:x:$uid:$uid::/nonexistent:/usr/sbin/nologin" >>"$WORK/passwd"
        echo "$name:x:$uid:" >>"$WORK/group"
        cli install -d -m 0700 -o "$uid" -g "$uid" "/run/user/$uid"
    done
    install_in_client "$WORK/passwd" "$POLKIT_STAGE/passwd" 0644
    install_in_client "$WORK/group" "$POLKIT_STAGE/group" 0644
    cli mount --bind "$POLKIT_STAGE/passwd" /etc/passwd
    cli mount --bind "$POLKIT_STAGE/group" /etc/group
}

# The system's actions plus the shipped one naming the installed helper: pkexec picks the action
# by that path, so the rule below only applies when the two agree.
install_action() {
    cli install -d -m 0755 "$POLKIT_STAGE/actions"
    cli cp -a /usr/share/polkit-1/actions/. "$POLKIT_STAGE/actions/"
    sed "s|@VELLVPN_HELPER_PATH@|$INSTALLED|" "$POLICY_TEMPLATE" |
        install_in_client /dev/stdin "$POLKIT_STAGE/actions/$BROKER_ACTION.policy" 0644
    cli mount --bind "$POLKIT_STAGE/actions" /usr/share/polkit-1/actions
    cli mount -t tmpfs -o mode=0755 tmpfs /etc/polkit-1/rules.d
    local entry name answer
    {
        echo 'polkit.addRule(function(action, subject) {'
        echo "    if (action.id != \"$BROKER_ACTION\") return polkit.Result.NOT_HANDLED;"
        echo '    polkit.log("vellvpn-e2e " + subject.user + " " + subject.pid);'
        for entry in "${TEST_USERS[@]}"; do
            IFS=: read -r name _ answer <<<"$entry"
            echo "    if (subject.user == \"$name\") return polkit.Result.$answer;"
        done
        echo '});'
    } | install_in_client /dev/stdin /etc/polkit-1/rules.d/10-vellvpn-e2e.rules 0644
}

# The system bus and polkitd on the client side; their pids are ended with the launchers.
start_polkit() {
    cli install -d -m 0755 /run/dbus
    cli sh -c 'exec dbus-daemon --system --fork --nopidfile --print-pid=3 3>"$1"' sh \
        "$POLKIT_STAGE/dbus.pid"
    LAUNCHERS+=("$(cli cat "$POLKIT_STAGE/dbus.pid")")
    # With debug output on (no --no-debug), the rule's polkit.log lines reach the log.
    cli "$POLKITD" >"$WORK/polkitd.log" 2>&1 &
    LAUNCHERS+=("$!")
    for _ in $(seq 200); do
        cli dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
            grep -q 'boolean true' && return 0
        sleep 0.05
    done
    fail "polkitd did not take its bus name: $(cat "$WORK/polkitd.log")"
}

setup_elevation() {
    watch_host_files /etc/passwd /etc/group /etc/polkit-1/rules.d /usr/share/polkit-1/actions
    cli install -d -m 0700 "$POLKIT_STAGE"
    add_test_users
    install_action
    start_polkit
}

# as_user UID [RUNTIME_DIR]: the wrapper that runs the launcher as that user in a clean
# environment, with the runtime directory a desktop session gives it when one is named.
as_user() {
    AS_USER=(setpriv "--reuid=$1" "--regid=$1" --clear-groups env -i PATH=/usr/bin:/bin)
    [ -z "${2-}" ] || AS_USER+=("XDG_RUNTIME_DIR=$2")
}

# wait_for_text FILE TEXT: up to 10 s for TEXT to appear in FILE.
wait_for_text() {
    for _ in $(seq 200); do
        grep -qF "$2" "$1" && return 0
        sleep 0.05
    done
    fail "no \"$2\" in $1: $(cat "$1")"
}

# start_prompted_launcher NAME: a launcher of the prompted user whose authorization prompt is
# pending in a text agent registered for that very launcher, on a terminal of its own; the
# agent's input is the descriptor in ${NAME}_AGENT.
start_prompted_launcher() {
    local name=$1 gate=$POLKIT_STAGE/$1.gate pid fd
    as_user "$PROMPTED_UID" "/run/user/$PROMPTED_UID"
    cli mkfifo "$gate"
    # The launcher waits at the gate until its agent is registered; exec keeps the pid.
    start_launcher "$name" sh -c 'read -r _ <"$0"; exec "$@"' "$gate" "${AS_USER[@]}"
    eval "pid=\$${name}_PID"
    mkfifo "$WORK/$name.agent"
    exec {fd}<>"$WORK/$name.agent"
    eval "${name}_AGENT=$fd"
    cli script -qfec "pkttyagent --process $pid" /dev/null \
        <"$WORK/$name.agent" >"$WORK/$name.prompt" 2>&1 &
    LAUNCHERS+=("$!")
    wait_for_text "$WORK/polkitd.log" "Registered Authentication Agent for unix-process:$pid:"
    cli sh -c 'echo >"$1"' sh "$gate"
    wait_for_text "$WORK/$name.prompt" "AUTHENTICATING FOR $BROKER_ACTION"
}

# polkit_asked USER PID: the test's rule was asked about the broker's action for that user
# with that process (pkexec's caller) as the subject.
polkit_asked() {
    grep -q "vellvpn-e2e $1 $2\$" "$WORK/polkitd.log" ||
        fail "polkit was not asked for $1 as process $2: $(cat "$WORK/polkitd.log")"
}

uid_of() { awk '/^Uid:/ {print $2}' "/proc/$1/status"; }
