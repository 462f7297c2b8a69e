#!/usr/bin/env bash
# Regenerates the app's third-party assets from pinned package versions: the Material icons
# (SVG, Apache-2.0) and the flags (SVG, MIT) from the npm registry, the Inter font (OFL-1.1)
# from Debian. Every download is checked against the digest pinned here before anything is
# taken from it; only the files the app uses are written, with their licence texts.
# Needs npm, apt-get, openssl and rsvg-convert (librsvg2-bin).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ASSETS=$ROOT/consumer-app/assets

ICONS_PACKAGE=@material-design-icons/svg@0.14.15
ICONS_INTEGRITY=sha512-6nbjwGwyJnphwQUscJAYqw1Tk6+W8KvsgOAeyVgzIFXVsHfgX5XyplTUcZ29wbcTUysMMyCUi1LYpmFKA/e61g==
FLAGS_PACKAGE=flag-icons@7.5.0
FLAGS_INTEGRITY=sha512-kd+MNXviFIg5hijH766tt+3x76ele1AXlo4zDdCxIvqWZhKt4T83bOtxUOOMlTx/EcFdUMH5yvQgYlFh1EqqFg==
FONT_PACKAGE=fonts-inter=4.0~beta7+ds-1
FONT_SHA256=6afd9014550e04b58bccf64b94f92ae1dbfd8018489b92de835408970234c24c

# style/name as the icon package names them; the app refers to them the same way.
ICONS=(
    outlined/home filled/home outlined/settings filled/settings
    round/shield outlined/shield outlined/verified_user outlined/location_on outlined/lock
    outlined/chevron_right outlined/contrast outlined/power_settings_new outlined/close
    outlined/search outlined/search_off filled/check_circle outlined/check
    outlined/sports_esports outlined/chat_bubble_outline outlined/explore
    outlined/devices outlined/light_mode outlined/dark_mode
    outlined/radio_button_checked outlined/radio_button_unchecked
    outlined/open_in_new outlined/info outlined/refresh outlined/delete outlined/language
    outlined/help_outline outlined/description
    outlined/visibility_off outlined/block outlined/gpp_good outlined/route
    outlined/arrow_back
)
FLAGS=(in sg de gb us au nl ca)
FONT_FACES=(Regular Medium SemiBold)
# 4:3, twice the flag box's 40 x 30 for sharp edges on high-density screens.
FLAG_WIDTH=160
FLAG_HEIGHT=120

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "fetch-assets: $*" >&2
    exit 1
}

# npm pack downloads the tarball; its digest must be the one pinned above.
npm_package() {
    local spec=$1 integrity=$2 file actual
    file=$(cd "$work" && npm pack --silent "$spec")
    actual="sha512-$(openssl dgst -sha512 -binary "$work/$file" | base64 -w0)"
    [ "$actual" = "$integrity" ] || fail "$spec has digest $actual, expected $integrity"
    mkdir -p "$work/$file.d"
    tar -xzf "$work/$file" -C "$work/$file.d"
    echo "$work/$file.d/package"
}

debian_package() {
    local spec=$1 sha256=$2 file
    (cd "$work" && apt-get download -q "$spec" >/dev/null 2>&1) || fail "cannot download $spec"
    file=$(ls "$work"/"${spec%%=*}"_*.deb)
    echo "$sha256  $file" | sha256sum --quiet -c - || fail "$spec has an unexpected digest"
    dpkg-deb -x "$file" "$work/deb"
    echo "$work/deb"
}

icons=$(npm_package "$ICONS_PACKAGE" "$ICONS_INTEGRITY")
flags=$(npm_package "$FLAGS_PACKAGE" "$FLAGS_INTEGRITY")
font=$(debian_package "$FONT_PACKAGE" "$FONT_SHA256")

rm -rf "$ASSETS/icons" "$ASSETS/flags" "$ASSETS/fonts"
mkdir -p "$ASSETS/icons" "$ASSETS/flags" "$ASSETS/fonts" "$ASSETS/licenses"

for icon in "${ICONS[@]}"; do
    mkdir -p "$ASSETS/icons/$(dirname "$icon")"
    cp "$icons/$icon.svg" "$ASSETS/icons/$icon.svg"
done
cp "$icons/LICENSE" "$ASSETS/licenses/Material-Icons-Apache-2.0.txt"

for code in "${FLAGS[@]}"; do
    rsvg-convert --width "$FLAG_WIDTH" --height "$FLAG_HEIGHT" --format png \
        --output "$ASSETS/flags/$code.png" "$flags/flags/4x3/$code.svg"
done
cp "$flags/LICENSE" "$ASSETS/licenses/Flag-Icons-MIT.txt"

for face in "${FONT_FACES[@]}"; do
    cp "$font/usr/share/fonts/opentype/inter/Inter-$face.otf" "$ASSETS/fonts/Inter-$face.otf"
done
cp "$font/usr/share/doc/fonts-inter/copyright" "$ASSETS/licenses/Inter-OFL-1.1.txt"

echo "fetch-assets: wrote $ASSETS"
