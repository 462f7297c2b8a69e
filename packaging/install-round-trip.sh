#!/usr/bin/env bash
# install-round-trip.sh ROOT DEB APP HELPER SCREENSHOT, in a private mount namespace
# (check-package.sh): installs the package into the Debian root ROOT with apt, starts the
# installed app on a virtual display until its first screen shows (saved as SCREENSHOT), has the
# installed helper answer the app's first request, then purges the package and checks that none
# of its files is left. The app and the helper run in a network namespace of their own.
set -euo pipefail
root=$1 deb=$2 app=$3 helper=$4 screenshot=$5
window_wait=30

step() { echo "check-package: $*"; }
fail() { echo "check-package: $*" >&2; exit 1; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
isolated() { unshare --net -- chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
# No services start in the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 0755 "$root/usr/sbin/policy-rc.d"

started=$SECONDS
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >"$root/tmp/apt.log" 2>&1 || { cat "$root/tmp/apt.log" >&2; fail "apt-get install failed"; }
step "installed with its dependencies in $((SECONDS - started)) s"
in_root dpkg-query -L vellvpn >"$root/tmp/package-files"

# The app's first screen on a virtual display whose socket the root shares.
xvfb_log=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$xvfb_log.display" >"$xvfb_log" 2>&1 &
xvfb=$!
app_pid=
stop_all() {
    [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null; } || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$xvfb_log" "$xvfb_log.display"
}
trap stop_all EXIT
for _ in $(seq 100); do [ -s "$xvfb_log.display" ] && break; sleep 0.1; done
display=:$(head -n1 "$xvfb_log.display")
[ "$display" != : ] || { cat "$xvfb_log" >&2; fail "Xvfb did not start"; }
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mkdir -p "$root/root" "$root/run/user/0"
chmod 0700 "$root/run/user/0"
isolated HOME=/root XDG_RUNTIME_DIR=/run/user/0 DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    "$app" >"$root/tmp/app.log" 2>&1 &
app_pid=$!
shown=0
for _ in $(seq $((window_wait * 10))); do
    kill -0 "$app_pid" 2>/dev/null || { cat "$root/tmp/app.log" >&2; fail "the installed app ended"; }
    if xwininfo -display "$display" -root -tree | grep -q '"VellVPN"'; then shown=1; break; fi
    sleep 0.1
done
((shown)) || { cat "$root/tmp/app.log" >&2; fail "no VellVPN window within $window_wait s"; }
# The first frame: the picture of the display holds more than the blank background.
colours=0
for _ in $(seq 50); do
    xwd -display "$display" -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$screenshot"
    colours=$(pngtopnm "$screenshot" | ppmhist -noheader | wc -l)
    ((colours > 16)) && break
    sleep 0.2
done
((colours > 16)) || fail "the window stayed blank (see $screenshot)"
kill -0 "$app_pid" 2>/dev/null || { cat "$root/tmp/app.log" >&2; fail "the installed app ended"; }
step "the installed app shows its first screen ($colours colours, $screenshot)"
stop_all
trap - EXIT

# The helper where the app starts it passes its own install-path checks: as root the launcher
# starts the broker directly, and the broker answers only from a root-owned folder. The same
# file copied into a folder that everyone may write is refused, so the check can tell.
# The first line the helper at PATH answers to the app's first request; its standard input
# stays open until then, as the app keeps it.
first_answer() {
    local answer=
    coproc HELPER { isolated "$1" --stdio-launcher 2>/dev/null; }
    printf '{"operation":"hello"}\n' >&"${HELPER[1]}"
    read -r -t 30 answer <&"${HELPER[0]}" || true
    eval "exec ${HELPER[1]}>&-"
    wait "$HELPER_PID" || true
    printf '%s' "$answer"
}
answer=$(first_answer "$helper")
grep -q '^{"ok":true,' <<<"$answer" || fail "the installed helper $helper answered: '$answer'"
step "the installed helper answers the app's first request: $answer"
install -m 0755 "$root$helper" "$root/tmp/vellvpn-helper"
refused=$(first_answer /tmp/vellvpn-helper)
grep -q '^{"ok":false,' <<<"$refused" || fail "a helper outside a root-owned folder answered: '$refused'"
rm -f "$root/tmp/vellvpn-helper"

in_root DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vellvpn >"$root/tmp/apt.log" 2>&1 ||
    { cat "$root/tmp/apt.log" >&2; fail "apt-get purge failed"; }
left=()
while read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    # A folder that other packages share stays.
    if [ -d "$root$path" ] && in_root dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
    left+=("$path")
done <"$root/tmp/package-files"
((${#left[@]} == 0)) || fail "left after purge: ${left[*]}"
step "purged: none of its $(wc -l <"$root/tmp/package-files") paths is left"
