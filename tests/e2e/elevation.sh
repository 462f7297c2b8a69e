# The real elevation path in the client's namespaces (sourced after lib.sh): unprivileged test
# users, a system bus and polkit daemon of the client's own, and the shipped polkit action with
# the installed helper's path. Everything is mounted over inside the client's mount namespace,
# so the host's files stay as they are. Needs POLICY_TEMPLATE (the action's source).
POLKITD=/usr/lib/polkit-1/polkitd
POLKIT_STAGE=/run/vellvpn-e2e-polkit
BROKER_ACTION=com.vellvpn.helper.broker
# One user whom the test's rule allows the broker's action without a password, one whom it
# refuses (as a declined prompt does).
ALLOWED_USER=vellvpntest ALLOWED_UID=4242
REFUSED_USER=vellvpnrefused REFUSED_UID=4243

elevation_tools_present() {
    [ -x "$POLKITD" ] && [ -u /usr/bin/pkexec ] && command -v dbus-daemon >/dev/null &&
        command -v dbus-send >/dev/null && command -v setpriv >/dev/null
}

# The test users, seen by pkexec and polkitd alike through copies of passwd and group.
add_test_users() {
    local user
    for user in "$ALLOWED_USER" "$REFUSED_USER"; do
        ! getent passwd "$user" >/dev/null || fail "a user $user exists already"
    done
    { cat /etc/passwd
      echo "$ALLOWED_USER:x:$ALLOWED_UID:$ALLOWED_UID::/nonexistent:/usr/sbin/nologin"
      echo "$REFUSED_USER:x:$REFUSED_UID:$REFUSED_UID::/nonexistent:/usr/sbin/nologin"
    } | install_in_client /dev/stdin "$POLKIT_STAGE/passwd" 0644
    { cat /etc/group
      echo "$ALLOWED_USER:x:$ALLOWED_UID:"
      echo "$REFUSED_USER:x:$REFUSED_UID:"
    } | install_in_client /dev/stdin "$POLKIT_STAGE/group" 0644
    cli mount --bind "$POLKIT_STAGE/passwd" /etc/passwd
    cli mount --bind "$POLKIT_STAGE/group" /etc/group
    # Each user's private runtime directory, where the launcher puts its socket.
    cli install -d -m 0755 /run/user
    cli install -d -m 0700 -o "$ALLOWED_UID" -g "$ALLOWED_UID" "/run/user/$ALLOWED_UID"
    cli install -d -m 0700 -o "$REFUSED_UID" -g "$REFUSED_UID" "/run/user/$REFUSED_UID"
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
    install_in_client /dev/stdin /etc/polkit-1/rules.d/10-vellvpn-e2e.rules 0644 <<RULE
polkit.addRule(function(action, subject) {
    if (action.id != "$BROKER_ACTION") return polkit.Result.NOT_HANDLED;
    polkit.log("vellvpn-e2e " + subject.user + " " + subject.pid);
    if (subject.user == "$ALLOWED_USER") return polkit.Result.YES;
    if (subject.user == "$REFUSED_USER") return polkit.Result.NO;
});
RULE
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

# polkit_asked USER PID: the test's rule was asked about the broker's action for that user
# with that process (pkexec's caller) as the subject.
polkit_asked() {
    grep -q "vellvpn-e2e $1 $2\$" "$WORK/polkitd.log" ||
        fail "polkit was not asked for $1 as process $2: $(cat "$WORK/polkitd.log")"
}

uid_of() { awk '/^Uid:/ {print $2}' "/proc/$1/status"; }
