#!/usr/bin/env bash
# check-package.sh DEB HELPER_DIR SCREENSHOT: the Debian package's checks. Static ones first (lintian, the
# desktop entry, the AppStream metadata, the helper's path as the app, the polkit action and the
# package see it, the service the app is made for), then install, start and purge in a throw-away Debian root (install-round-trip.sh).
# HELPER_DIR is the build's helper folder relative to the app's; the first screen of the installed
# app is saved as SCREENSHOT (PNG). Needs root, for the throw-away root.
set -euo pipefail
deb=$(realpath "$1")
helper_dir=$2
screenshot=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
suite=bookworm
app=/usr/bin/vellvpn
policy_key=org.freedesktop.policykit.exec.path

step() { echo "check-package: $*"; }
fail() { echo "check-package: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root (it builds a Debian root and installs the package there)"

work=$(mktemp -d /tmp/vellvpn-package.XXXXXX)
cleanup() {
    # Every mount of the round trip lives in its own mount namespace; the check is a safeguard
    # before the root goes, so that nothing of the host is ever removed through a mount.
    if findmnt -rn -o TARGET | grep -q "^$work/"; then
        echo "check-package: something is still mounted below $work; left in place" >&2
        return
    fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
started=$SECONDS

step "lintian"
lintian --fail-on error --display-level '>=info' "$deb" || fail "lintian found errors"

dpkg-deb -x "$deb" "$work/deb"
step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$work"/deb/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/deb/usr/share/metainfo/*.metainfo.xml

# The app starts the helper in its build's helper folder relative to its own; the polkit action
# must name the same file, and the package must hold it.
version=$(dpkg-deb -f "$deb" Version)
binary_strings=$(strings -a "$work/deb$app")
grep -qxF "$helper_dir" <<<"$binary_strings" || fail "$app does not hold the helper folder '$helper_dir'"
grep -qxF "VellVPN $version" <<<"$binary_strings" || fail "$app does not show the version line of $version"
helper=$(realpath -m "$(dirname "$app")/$helper_dir/vellvpn-helper")
policy_helper=$(sed -n "s|.*<annotate key=\"$policy_key\">\(.*\)</annotate>.*|\1|p" \
    "$work"/deb/usr/share/polkit-1/actions/*.policy)
[ "$policy_helper" = "$helper" ] || fail "the polkit action names '$policy_helper', the app starts '$helper'"
[ -f "$work/deb$helper" ] && [ -x "$work/deb$helper" ] || fail "the package holds no helper at $helper"
step "the app starts $helper, which the polkit action names and the package holds"
"$here/check-service-settings.sh" "$deb"

# The root's sources are this machine's own: its suite is required, its updates and security
# suites are taken when the machine has them.
sources=()
for release in "$suite" "$suite-updates" "$suite-security"; do
    if site=$("$here/apt-site.sh" "$release" 2>/dev/null); then
        sources+=("deb $site $release main")
    elif [ "$release" = "$suite" ]; then
        fail "this machine's apt sources do not serve $suite (see apt-site.sh)"
    fi
done
step "throw-away root: ${sources[*]}"
mmdebstrap --variant=apt --mode=root --quiet "$suite" "$work/root" "${sources[@]}"
step "throw-away root built after $((SECONDS - started)) s"
unshare --mount --propagation private -- \
    "$here/install-round-trip.sh" "$work/root" "$deb" "$app" "$helper" "$screenshot"
step "all checks passed in $((SECONDS - started)) s"
