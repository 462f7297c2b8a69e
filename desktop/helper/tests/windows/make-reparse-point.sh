#!/bin/sh
# Links a helper folder's "runtime" to another folder on the host side of the Wine prefix;
# Wine shows such a link as a reparse point. With "remove", takes the folder away again.
set -eu
dir="${WINEPREFIX:-$HOME/.wine}/drive_c/Program Files/vellvpn-reparse-test"
rm -rf "$dir"
[ "${1:-}" = remove ] && exit 0
mkdir -p "$dir/elsewhere"
ln -s "$dir/elsewhere" "$dir/runtime"
