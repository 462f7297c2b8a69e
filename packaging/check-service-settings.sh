#!/usr/bin/env bash
# check-service-settings.sh DEB: the app in the package talks to the service it is made for. A
# package whose summary does not mark it as being for the development service holds neither
# the development control plane's address nor its pilot token (both, and the mark, are read
# from cmake/VellServiceSettings.cmake).
set -euo pipefail
deb=$(realpath "$1")
app=/usr/bin/vellvpn
settings=$(cd "$(dirname "$0")/.." && pwd)/cmake/VellServiceSettings.cmake

fail() { echo "check-package: $*" >&2; exit 1; }
value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$settings"; }
url=$(value VELLVPN_DEV_API_BASE_URL)
token=$(value VELLVPN_DEV_PILOT_ACCESS_TOKEN)
mark=$(value VELLVPN_DEVELOPMENT_PACKAGE_MARK)
[ -n "$url" ] && [ -n "$token" ] && [ -n "$mark" ] || fail "no development settings in $settings"

# The whole field, then its first line: a pipe into head could end dpkg-deb early (SIGPIPE),
# which pipefail would take for a failed check.
description=$(dpkg-deb -f "$deb" Description)
summary=${description%%$'\n'*}
if [[ $summary == *", $mark" ]]; then
    echo "check-package: a package $mark, which may carry its address and pilot token"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
[ -f "$work$app" ] || fail "the package holds no $app"
! grep -qaF -- "$url" "$work$app" || fail "$app holds the development control plane's address $url"
! grep -qaF -- "$token" "$work$app" || fail "$app holds the development control plane's pilot token"
echo "check-package: $app holds neither the development control plane's address nor its token"
