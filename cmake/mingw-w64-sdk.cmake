# Cross-compiles the app with mingw-w64 against the Windows SDK prefix (Qt, OpenSSL, libsodium,
# QCoro, qtkeychain built for Windows); its tests run under Wine. Unlike the helper's toolchain
# it links the C++ runtime as DLLs: Qt's DLLs use that runtime, and two copies of it must never
# pass objects to each other.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: GCC 12's default win32 model has no std::mutex or std::thread.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The prefix comes from ./dev (its environment reaches the compiler checks too).
if(NOT VELLVPN_WINDOWS_SDK)
    set(VELLVPN_WINDOWS_SDK "$ENV{VELLVPN_WINDOWS_SDK}")
endif()
if(NOT IS_DIRECTORY "${VELLVPN_WINDOWS_SDK}/lib/cmake/Qt6")
    message(FATAL_ERROR "VELLVPN_WINDOWS_SDK is not a Windows SDK prefix: '${VELLVPN_WINDOWS_SDK}'")
endif()
set(VELLVPN_WINDOWS_SDK "${VELLVPN_WINDOWS_SDK}" CACHE PATH "The Windows SDK prefix")

set(CMAKE_FIND_ROOT_PATH ${VELLVPN_WINDOWS_SDK} /usr/x86_64-w64-mingw32)
set(CMAKE_PREFIX_PATH ${VELLVPN_WINDOWS_SDK})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The SDK's pkg-config files alone, never the build host's.
set(ENV{PKG_CONFIG_LIBDIR} "${VELLVPN_WINDOWS_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Qt's code generators (moc, rcc) run on the build host, from Debian's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Windows 10 API level, UTF-16 Win32 functions.
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DUNICODE -D_UNICODE")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
