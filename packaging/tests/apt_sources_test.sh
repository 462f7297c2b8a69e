#!/usr/bin/env bash
# apt_sources_test.sh SOURCE_DIR: the package check's Debian root comes from the machine's own
# apt sources. apt-site.sh is read against sources of the test's own (both file formats, a
# disabled entry, a source list of another suite), and no file of the project names a host
# that this machine's apt sources use.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: expected '$2', got '$3'" >&2
        failures=$((failures + 1))
    fi
}

mkdir -p "$work/parts" "$work/lists"
cat >"$work/sources.list" <<'LIST'
# a comment, and a source of another suite
deb [arch=amd64] http://other.test/debian stable main
deb-src http://source-only.test/debian bookworm-backports main
LIST
cat >"$work/parts/main.sources" <<'SOURCES'
Types: deb deb-src
URIs: http://mirror.test/debian
Suites: bookworm bookworm-updates
Components: main

Enabled: no
Types: deb
URIs: http://disabled.test/debian-security
Suites: bookworm-security
Components: main
SOURCES
cat >"$work/parts/security.list" <<'LIST'
deb http://security.test/debian-security bookworm-security main
LIST
cat >"$work/apt.conf" <<CONF
Dir::Etc::SourceList "$work/sources.list";
Dir::Etc::SourceParts "$work/parts";
Dir::State::Lists "$work/lists";
CONF
site() { APT_CONFIG=$work/apt.conf "$src/packaging/apt-site.sh" "$1" 2>/dev/null || echo "(failed)"; }
check bookworm http://mirror.test/debian "$(site bookworm)"
check bookworm-updates http://mirror.test/debian "$(site bookworm-updates)"
check bookworm-security http://security.test/debian-security "$(site bookworm-security)"
check stable http://other.test/debian "$(site stable)"
check "a suite with only source packages" "(failed)" "$(site bookworm-backports)"
check "a suite no source serves" "(failed)" "$(site trixie)"

# The machine's own mirrors, by host: none of them is written into the project.
hosts=$(apt-get indextargets --no-release-info --format '$(SITE)' |
    sed -n 's|^[a-z+]*://\([^/:]*\).*|\1|p' | sort -u)
[ -n "$hosts" ] || { echo "FAIL: this machine has no apt sources to compare with" >&2; exit 1; }
while read -r host; do
    named=$(git -C "$src" grep --untracked -I -l -F -e "$host" -- . ':!build' || true)
    check "files naming the host of an apt source of this machine" "" "$named"
done <<<"$hosts"
((failures == 0)) || exit 1
echo "apt sources: all checks passed"
