#!/usr/bin/env bash
# apt-site.sh RELEASE: the site (mirror address) from which this machine's own apt sources take
# RELEASE's packages, as apt itself reads them (one-line *.list files and deb822 *.sources
# alike; disabled entries left out). Prints nothing and fails when no source serves it. The
# project names no mirror of its own: the package check builds its Debian root from this one.
set -euo pipefail
release=$1
site=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(SITE)' |
    awk -v release="$release" '$1 == "deb" && $2 == release && !found++ { print $3 }')
[ -n "$site" ] || { echo "apt-site: no apt source of this machine serves $release" >&2; exit 1; }
printf '%s\n' "$site"
