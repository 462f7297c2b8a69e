# The real window in the client's namespaces (sourced after lib.sh): the app installed beside
# the helper, trusting the development control plane as a system authority, on a display of
# its own (Xvfb) or on the user's, with an accessibility bus that the driver reads and presses.
# Needs APP_BUILT (the vellvpn executable), APP_BUILD_DIR (its build tree), ATSPI_DIR (the
# driver's folder) and SECRET_SERVICE_WRAPPER.
APP_INSTALLED=/opt/vellvpn/vellvpn
A11Y_BUS_FILE=$E2E_DIR/a11y-bus
WINDOW_DISPLAY=
SHOTS_DIR=

built_setting() { sed -n "s/^$1:[A-Z]*=//p" "$APP_BUILD_DIR/CMakeCache.txt"; }

# The control plane where the app's built-in address points (its own loopback in the client's
# namespace), with the built-in pilot token, which is the control plane's default.
start_control_plane_for_window() {
    local url
    url=$(built_setting VELLVPN_API_BASE_URL)
    [[ $url =~ ^https://127\.0\.0\.1:([0-9]+)$ ]] || fail "the app's built-in address $url is not local"
    start_control_plane --port "${BASH_REMATCH[1]}" --pilot-token "$(built_setting VELLVPN_PILOT_ACCESS_TOKEN)"
    trust_control_plane
}

# The client side's system certificate store holds only the control plane's fresh CA, as on a
# machine with that service's CA installed; the shipped app needs no option for it.
trust_control_plane() {
    local pem=$WORK/ca.pem hash
    cli cat "$E2E_DIR/ca.pem" >"$pem"
    hash=$(openssl x509 -hash -noout -in "$pem")
    cli mount -t tmpfs -o mode=0755 tmpfs /etc/ssl/certs
    install_in_client "$pem" "/etc/ssl/certs/$hash.0" 0644
}

# A display inside the client's namespaces: Xvfb, or a relay to the user's display ($DISPLAY)
# through a socket folder that both sides see.
start_display() {
    if [ -z "${1:-}" ]; then
        cli Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
        LAUNCHERS+=("$!")
        for _ in $(seq 500); do [ -s "$WORK/display" ] && break; sleep 0.02; done
        [ -s "$WORK/display" ] || fail "Xvfb did not start"
        WINDOW_DISPLAY=:$(cat "$WORK/display")
        return
    fi
    local user_display=$1 number host target relay
    [[ $user_display =~ ^([^:]*):([0-9]+)(\.[0-9]+)?$ ]] || fail "cannot use DISPLAY=$user_display"
    host=${BASH_REMATCH[1]} number=${BASH_REMATCH[2]}
    if [ -z "$host" ] || [ "$host" = unix ]; then
        target=UNIX-CONNECT:/tmp/.X11-unix/X$number
    else
        target=TCP:$host:$((6000 + number))
    fi
    relay=$(mktemp -d /var/tmp/vellvpn-x11.XXXXXX)
    CLEANUP_PATHS+=("$relay")
    socat "UNIX-LISTEN:$relay/X$number,fork,mode=600" "$target" 2>/dev/null &
    LAUNCHERS+=("$!")
    for _ in $(seq 200); do [ -S "$relay/X$number" ] && break; sleep 0.01; done
    cli install -d -m 1777 /tmp/.X11-unix
    cli mount --bind "$relay" /tmp/.X11-unix
    local cookies=${XAUTHORITY:-${HOME:-/root}/.Xauthority}
    if [ ! -r "$cookies" ] && [ -n "${SUDO_USER:-}" ]; then
        cookies=$(getent passwd "$SUDO_USER" | cut -d: -f6)/.Xauthority
    fi
    if [ -r "$cookies" ]; then
        install_in_client "$cookies" "$E2E_DIR/Xauthority" 0600
        WINDOW_XAUTHORITY=$E2E_DIR/Xauthority
    fi
    WINDOW_DISPLAY=:$number
}

# start_window [USER_DISPLAY]: the app on a fresh first run (its own home, keyring and session).
start_window() {
    start_display "${1:-}"
    install_in_client "$APP_BUILT" "$APP_INSTALLED" 0755
    install_in_client "$ATSPI_DIR/atspi_driver.py" "$E2E_DIR/atspi_driver.py" 0755
    install_in_client "$ATSPI_DIR/a11y_session.sh" "$E2E_DIR/a11y_session.sh" 0755
    install_in_client "$SECRET_SERVICE_WRAPPER" "$E2E_DIR/with-secret-service.sh" 0700
    nsenter -t "$CLI" -n -m -- env DISPLAY="$WINDOW_DISPLAY" ${WINDOW_XAUTHORITY:+XAUTHORITY=$WINDOW_XAUTHORITY} \
        sh "$E2E_DIR/with-secret-service.sh" sh "$E2E_DIR/a11y_session.sh" "$A11Y_BUS_FILE" "$APP_INSTALLED" \
        >"$WORK/window.out" 2>"$WORK/window.err" &
    WINDOW_PID=$!
    LAUNCHERS+=("$WINDOW_PID")
}

# drive wait|press|absent|tree [--role ROLE] [--timeout S] NAME: the driver, in the client's namespaces.
drive() {
    cli /usr/bin/python3 "$E2E_DIR/atspi_driver.py" --bus-file "$A11Y_BUS_FILE" "$@" ||
        fail "driver: $* (window's errors: $(tail -n 5 "$WORK/window.err"))"
}

# shot NAME: the window's picture as SHOTS_DIR/NAME.png, when pictures are wanted.
shot() {
    [ -n "$SHOTS_DIR" ] || return 0
    sleep 0.3 # the controls' colour changes take 200 ms
    cli sh -c '{ xwd -display "$1" -name VellVPN 2>/dev/null || xwd -display "$1" -root; } |
        xwdtopnm 2>/dev/null | pnmtopng' sh "$WINDOW_DISPLAY" \
        >"$SHOTS_DIR/$1.png" || fail "no picture of $1"
    log "picture: $SHOTS_DIR/$1.png"
}

STATUS_ROLES="notification,alert"

# First run through the window: the disclosure agreed, a use chosen, a location picked on the
# locations page, then connect, until the headline reads "Connected".
first_run_to_connected() {
    drive wait --role "push button" --timeout 60 "Agree & continue" >/dev/null
    shot 1-disclosure
    drive press --role "push button" "Agree & continue" >/dev/null
    drive wait --role "push button" --timeout 120 "Get started" >/dev/null
    drive press --role "radio button" "Privacy" >/dev/null
    shot 2-onboarding
    drive press --role "push button" "Get started" >/dev/null
    drive wait --role "push button" --timeout 30 "Connect" >/dev/null
    shot 3-home
    drive press --role "push button" "Change" >/dev/null
    drive wait --role "push button" "Singapore" >/dev/null
    shot 4-locations
    drive press --role "push button" "Singapore" >/dev/null
    drive wait --role "push button" "Connect" >/dev/null
    drive wait --role "push button" "Singapore, Singapore" >/dev/null
    shot 5-location-chosen
    drive press --role "push button" "Connect" >/dev/null
    drive wait --role "$STATUS_ROLES" --timeout 60 "Connected" >/dev/null
    drive wait --role "push button" "Disconnect" >/dev/null
    shot 6-connected
}

# Back to "Not connected" through the main button.
disconnect_in_window() {
    drive press --role "push button" "Disconnect" >/dev/null
    drive wait --role "$STATUS_ROLES" --timeout 30 "Not connected" >/dev/null
    drive wait --role "push button" "Connect" >/dev/null
    shot 7-disconnected
}
