#!/usr/bin/env bash
# Builds the Windows SDK prefix the app's Windows tree is built against, from Debian's source
# packages: Qt 6.4 qtbase and qtshadertools, OpenSSL 3, libsodium, QCoro, qtkeychain and the
# nlohmann-json headers, cross-built with mingw-w64 (posix threads), release, shared DLLs.
#
# Usage: build.sh [--check] PREFIX
#   --check  checks the tools, the apt sources and the plan, and builds nothing.
# Env: WORK (sources and build folders, default PREFIX/../winsdk-work), JOBS (default nproc),
#      APT_ETC (the apt configuration to read the archive from, default /etc/apt).
# One whole run took 1 h 47 min on 3 cores shared with other builds; qtbase is most of it.
set -euo pipefail

check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--check] PREFIX" >&2; exit 2; }
PREFIX=$(realpath -m "$1")
WORK=$(realpath -m "${WORK:-$PREFIX/../winsdk-work}")
JOBS=${JOBS:-$(nproc)}
APT_ETC=${APT_ETC:-/etc/apt}
HOST=x86_64-w64-mingw32

# Versions of the packages' own sources: bookworm's where the archive serves them; QCoro and
# qtkeychain come from trixie, whose tarballs are checked against these sums.
QT_VERSION=6.4.2
SOURCES=(qt6-base qt6-shadertools openssl libsodium)
NEWER=("q/qcoro/qcoro_0.12.0.orig.tar.gz 809afafab61593f994c005ca6e242300e1e3e7f4db8b5d41f8c642aab9450fbc"
    "q/qtkeychain/qtkeychain_0.15.0.orig.tar.gz f4254dc8f0933b06d90672d683eab08ef770acd8336e44dfa030ce041dc2ca22")
# Debian's security fixes of qtbase and libsodium, from each package's patch folder.
QTBASE_PATCHES=(cve-2023-32762.diff cve-2023-32763.diff cve-2023-33285.diff cve-2023-24607.patch)
SODIUM_PATCHES=(CVE-2025-69277.patch)
STEPS=(fetch openssl sodium qtbase shadertools qcoro qtkeychain nlohmann)

fail() { echo "windows-sdk: $*" >&2; exit 1; }

# The Debian archive this machine's apt already uses: the first URIs of a deb822 file, else the
# first deb line.
archive() {
    local uri
    uri=$(sed -n 's/^URIs: *//p' "$APT_ETC"/sources.list.d/*.sources 2>/dev/null | awk '{print $1; exit}')
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" {for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) {print $i; exit}}' \
        "$APT_ETC"/sources.list "$APT_ETC"/sources.list.d/*.list 2>/dev/null | head -n 1)
    printf '%s' "${uri%/}"
}

check_tools() {
    local missing=() tool
    for tool in $HOST-gcc-posix $HOST-g++-posix $HOST-windres $HOST-ar apt-get cmake ninja \
        autoreconf make patch curl sha256sum /usr/lib/qt6/libexec/moc /usr/lib/qt6/libexec/rcc; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ -d /usr/include/nlohmann ] || missing+=("nlohmann-json3-dev")
    # The Windows qtshadertools is configured with the host's shader baker.
    [ -d /usr/lib/x86_64-linux-gnu/cmake/Qt6ShaderToolsTools ] || missing+=("qt6-shadertools-dev")
    ((${#missing[@]} == 0)) || fail "missing tools: ${missing[*]} (./dev deps installs them)"
}

MIRROR=$(archive)
[ -n "$MIRROR" ] || fail "no Debian archive in the apt sources under $APT_ETC"
case "$MIRROR" in
    http://* | https://* | file:/*) ;;
    *) fail "the apt sources name an archive this script cannot read: $MIRROR" ;;
esac
check_tools
echo "windows-sdk: prefix $PREFIX, work folder $WORK, $JOBS jobs"
echo "windows-sdk: sources from the archive $MIRROR; steps: ${STEPS[*]}"
((check == 0)) || exit 0

SRC=$WORK/src
BUILD=$WORK/build
APT_DIR=$WORK/apt
mkdir -p "$SRC" "$BUILD" "$PREFIX/lib/cmake" "$APT_DIR/lists/partial"
# A deb-src list of our own, so the system's apt setup is untouched.
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=/dev/null
    -o Dir::Etc::sourcelist="$APT_DIR/src.sources" -o Dir::State::Lists="$APT_DIR/lists"
    -o Debug::NoLocking=1)
TOOLCHAIN=$PREFIX/lib/cmake/mingw-w64-x86_64-posix.cmake
COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX")
QT_HOST=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

step_fetch() {
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$MIRROR" >"$APT_DIR/src.sources"
    apt-get "${APT_OPTS[@]}" update
    cd "$SRC"
    local package entry path sum
    for package in "${SOURCES[@]}"; do
        apt-get "${APT_OPTS[@]}" source --download-only "$package"
    done
    # The upstream sources with only the security fixes below, not Debian's packaging patches.
    local tarball
    for tarball in qt6-base_*.orig.tar.xz qt6-shadertools_*.orig.tar.xz openssl_*.orig.tar.gz \
        libsodium_*.orig.tar.gz; do
        tar xf "$tarball"
    done
    mkdir -p debian/qtbase debian/libsodium
    tar xf qt6-base_*.debian.tar.xz -C debian/qtbase
    tar xf libsodium_*.debian.tar.xz -C debian/libsodium
    for entry in "${NEWER[@]}"; do
        read -r path sum <<<"$entry"
        [ -f "$(basename "$path")" ] || curl -fsSLO "$MIRROR/pool/main/$path"
        echo "$sum  $(basename "$path")" | sha256sum -c
        tar xf "$(basename "$path")"
    done
}

# The unpacked source folder of a package by its name pattern.
source_dir() { find "$SRC" -maxdepth 1 -type d -name "$1" | head -n 1; }

step_openssl() {
    rm -rf "$BUILD/openssl"
    cp -a "$(source_dir 'openssl-3*')" "$BUILD/openssl"
    cd "$BUILD/openssl"
    CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib RC=$HOST-windres \
        ./Configure mingw64 shared no-tests --prefix="$PREFIX" --libdir=lib --openssldir="$PREFIX/ssl"
    make -j"$JOBS" build_sw
    make install_sw install_ssldirs
}

step_sodium() {
    rm -rf "$BUILD/libsodium"
    cp -a "$(source_dir 'libsodium-1*')" "$BUILD/libsodium"
    cd "$BUILD/libsodium"
    local patch
    for patch in "${SODIUM_PATCHES[@]}"; do
        patch -p1 <"$SRC/debian/libsodium/debian/patches/$patch"
    done
    autoreconf -fi
    ./configure --host=$HOST CC=$HOST-gcc-posix --prefix="$PREFIX" --enable-shared --disable-static
    make -j"$JOBS"
    make install
}

step_qtbase() {
    cat >"$TOOLCHAIN" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER /usr/bin/$HOST-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/$HOST-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/$HOST-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$HOST $PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
    local source patch
    source=$(source_dir "qtbase-everywhere-src-$QT_VERSION")
    rm -rf "$BUILD/qtbase" "$BUILD/qtbase-src"
    cp -a "$source" "$BUILD/qtbase-src"
    source=$BUILD/qtbase-src
    for patch in "${QTBASE_PATCHES[@]}"; do
        patch -d "$source" -p1 <"$SRC/debian/qtbase/debian/patches/$patch"
    done
    cmake -S "$source" -B "$BUILD/qtbase" "${COMMON[@]}" "${QT_HOST[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_pkg_config=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_openssl=ON -DFEATURE_openssl_linked=ON -DOPENSSL_ROOT_DIR="$PREFIX" \
        -DFEATURE_schannel=ON
    cmake --build "$BUILD/qtbase" --parallel "$JOBS"
    cmake --install "$BUILD/qtbase"
}

step_shadertools() {
    rm -rf "$BUILD/qtshadertools"
    mkdir -p "$BUILD/qtshadertools"
    cd "$BUILD/qtshadertools"
    "$PREFIX/bin/qt-configure-module" "$(source_dir "qtshadertools-everywhere-src-$QT_VERSION")" -- \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    cmake --build . --parallel "$JOBS"
    cmake --install .
}

step_qcoro() {
    rm -rf "$BUILD/qcoro"
    # QCoro's nested awaiters carry no export macro: without exporting every symbol a shared
    # Windows build leaves them out of the DLL, and `co_await reply` does not link.
    "$PREFIX/bin/qt-cmake" -S "$(source_dir 'qcoro-0*')" -B "$BUILD/qcoro" "${COMMON[@]}" \
        -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
        -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QML=OFF \
        -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTNETWORK=ON -DQCORO_WITH_QTTEST=ON \
        -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--export-all-symbols
    cmake --build "$BUILD/qcoro" --parallel "$JOBS"
    cmake --install "$BUILD/qcoro"
}

step_qtkeychain() {
    rm -rf "$BUILD/qtkeychain" "$BUILD/qtkeychain-src"
    cp -a "$(source_dir 'qtkeychain-0*')" "$BUILD/qtkeychain-src"
    # It passes MSVC's /utf-8 to every Windows compiler; g++ takes it for an input file.
    sed -i 's|add_definitions( /utf-8 -DUNICODE )|add_definitions( -DUNICODE )|' \
        "$BUILD/qtkeychain-src/qtkeychain/CMakeLists.txt"
    grep -q 'add_definitions( -DUNICODE )' "$BUILD/qtkeychain-src/qtkeychain/CMakeLists.txt" ||
        fail "qtkeychain's /utf-8 flag was not found to remove"
    "$PREFIX/bin/qt-cmake" -S "$BUILD/qtkeychain-src" -B "$BUILD/qtkeychain" "${COMMON[@]}" \
        -DBUILD_WITH_QT6=ON -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DBUILD_TRANSLATIONS=OFF \
        -DBUILD_TEST_APPLICATION=OFF -DUSE_CREDENTIAL_STORE=ON
    cmake --build "$BUILD/qtkeychain" --parallel "$JOBS"
    cmake --install "$BUILD/qtkeychain"
}

# Header-only: Debian's own headers and CMake package, which is relative to its prefix.
step_nlohmann() {
    mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
    cp -a /usr/include/nlohmann "$PREFIX/include/"
    cp -a /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
}

for step in "${STEPS[@]}"; do
    started=$SECONDS
    echo "windows-sdk: $step"
    "step_$step"
    echo "windows-sdk: $step took $((SECONDS - started)) s"
done
