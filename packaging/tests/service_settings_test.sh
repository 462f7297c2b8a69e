#!/usr/bin/env bash
# service_settings_test.sh SOURCE_DIR: the service a build and a package are made for. A package
# tree refuses the development control plane's address and token unless it is a development
# package, and only a Debug build embeds a development CA (cases of the checks, then the real
# package preset configured with its defaults); the package check finds the development address
# and token in the app of a package that is not marked as a development package.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
outcome() { if "$@" >"$work/out" 2>&1; then echo pass; else echo fail; fi; }
check() { # NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: expected $2, got $3" >&2
        sed 's/^/    /' "$work/out" >&2
        failures=$((failures + 1))
    fi
}
value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$src/cmake/VellServiceSettings.cmake"; }
dev_url=$(value VELLVPN_DEV_API_BASE_URL)
dev_token=$(value VELLVPN_DEV_PILOT_ACCESS_TOKEN)
mark=$(value VELLVPN_DEVELOPMENT_PACKAGE_MARK)
url=https://api.vellvpn.test token=service-pilot-token-of-the-test

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=dev-ca \
    -keyout "$work/ca.key" -out "$work/ca.pem" -days 1 2>/dev/null
printf 'not a certificate\n' >"$work/not.pem"
settings() { # URL TOKEN DEVELOPMENT BUILD_TYPE ANCHOR
    outcome cmake "-DURL=$1" "-DTOKEN=$2" "-DDEVELOPMENT=$3" "-DBUILD_TYPE=$4" "-DANCHOR=$5" \
        -P "$src/packaging/tests/service_settings_case.cmake"
}
blank() { [ "$1" != - ] && printf '%s' "$1"; }
while read -r name expected u t development type anchor; do
    check "$name" "$expected" \
        "$(settings "$(blank "$u")" "$(blank "$t")" "$development" "$(blank "$type")" "$(blank "$anchor")")"
done <<CASES
service-settings           pass $url     $token     OFF -       -
development-url            fail $dev_url $token     OFF -       -
development-token          fail $url     $dev_token OFF -       -
no-token                   fail $url     -          OFF -       -
development-package        pass $dev_url $dev_token ON  -       -
anchor-in-debug            pass $url     $token     OFF Debug   $work/ca.pem
anchor-in-release          fail $url     $token     OFF Release $work/ca.pem
anchor-in-relwithdebinfo   fail $url     $token     OFF RelWithDebInfo $work/ca.pem
anchor-in-minsizerel       fail $url     $token     OFF MinSizeRel $work/ca.pem
anchor-in-none             fail $url     $token     OFF None    $work/ca.pem
anchor-without-build-type  fail $url     $token     OFF -       $work/ca.pem
anchor-not-a-certificate   fail $url     $token     OFF Debug   $work/not.pem
anchor-missing             fail $url     $token     OFF Debug   $work/missing.pem
CASES
# The anchor is embedded: the app's build settings hold the certificate's text itself.
cmake -DURL=$url -DTOKEN=$token -DDEVELOPMENT=OFF -DBUILD_TYPE=Debug -DANCHOR="$work/ca.pem" \
    -DSETTINGS_IN="$src/consumer-app/build_settings.h.in" -DSETTINGS_OUT="$work/build_settings.h" \
    -P "$src/packaging/tests/service_settings_case.cmake" >"$work/out" 2>&1
printf '#include "build_settings.h"\n#include <cstdio>\nint main() { std::fputs(vell::build_settings::kDevTrustAnchor, stdout); }\n' >"$work/anchor.cpp"
g++ -std=c++20 -I"$work" "$work/anchor.cpp" -o "$work/anchor" >"$work/out" 2>&1
check "the embedded anchor" same "$(cmp -s <("$work/anchor") "$work/ca.pem" && echo same || echo different)"

# The package preset as it stands, in a tree of the test's own.
check "package preset with the development defaults" fail \
    "$(outcome cmake -S "$src" --preset package -B "$work/tree")"
grep -q "VELLVPN_DEVELOPMENT_PACKAGE=ON" "$work/out" ||
    check "the refusal says how to make a development package" found "not found"

# The package check's look into the app.
deb() { # NAME SUMMARY CONTENT: a package whose app holds CONTENT
    mkdir -p "$work/$1/DEBIAN" "$work/$1/usr/bin"
    printf 'Package: vellvpn\nVersion: 0.4.2\nArchitecture: all\nMaintainer: Test <t@vellvpn.test>\nDescription: %s\n long\n' \
        "$2" >"$work/$1/DEBIAN/control"
    printf '\177ELF%s\0%s\0' "$3" "more" >"$work/$1/usr/bin/vellvpn"
    dpkg-deb --root-owner-group -b "$work/$1" "$work/$1.deb" >/dev/null
    echo "$work/$1.deb"
}
look() { outcome "$src/packaging/check-service-settings.sh" "$1"; }
check "a package of the service" pass "$(look "$(deb service 'VPN client' "$url")")"
check "the development address" fail "$(look "$(deb url 'VPN client' "x$dev_url/")")"
check "the development token" fail "$(look "$(deb token 'VPN client' "$dev_token")")"
check "a development package" pass "$(look "$(deb dev "VPN client, $mark" "$dev_url $dev_token")")"
check "the mark elsewhere" fail "$(look "$(deb elsewhere "VPN client $mark, too" "$dev_url")")"
((failures == 0)) || exit 1
echo "service settings: all checks passed"
