# The app's Windows tree: its programs and tests in one folder with every DLL and plugin they
# load beside them, so that Wine (and Windows) finds them there and nowhere else.
set(VELLVPN_WINDOWS_BIN ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VELLVPN_WINDOWS_BIN})

# GoogleTest cross-built from the Debian source package, as for the Windows helper.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# What the programs load at run time: the SDK's DLLs, the platform and TLS plugins, the mingw
# runtime; qt.conf keeps Qt from looking into the prefix it was built for.
set(VELLVPN_WINDOWS_DLLS
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Concurrent.dll Qt6Test.dll
    libQCoro6Core.dll libQCoro6Network.dll libqt6keychain.dll
    libcrypto-3-x64.dll libssl-3-x64.dll libsodium-23.dll)
set(VELLVPN_WINDOWS_PLUGINS platforms/qoffscreen.dll platforms/qwindows.dll
    tls/qopensslbackend.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE _vell_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
    OUTPUT_VARIABLE _vell_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE _vell_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
set(VELLVPN_WINDOWS_RUNTIME ${_vell_libstdcxx} ${_vell_libgcc} ${_vell_winpthread})
foreach(file IN LISTS VELLVPN_WINDOWS_RUNTIME)
    if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
        message(FATAL_ERROR "the mingw runtime DLL ${file} is not found")
    endif()
endforeach()

set(_vell_deployed)
foreach(dll IN LISTS VELLVPN_WINDOWS_DLLS)
    list(APPEND _vell_deployed ${VELLVPN_WINDOWS_SDK}/bin/${dll})
endforeach()
set(_vell_commands)
foreach(plugin IN LISTS VELLVPN_WINDOWS_PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    list(APPEND _vell_commands
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VELLVPN_WINDOWS_BIN}/${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${VELLVPN_WINDOWS_SDK}/plugins/${plugin} ${VELLVPN_WINDOWS_BIN}/${folder})
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix=.\nPlugins=.\n")
add_custom_target(vell_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELLVPN_WINDOWS_BIN}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
        ${_vell_deployed} ${VELLVPN_WINDOWS_RUNTIME} ${CMAKE_BINARY_DIR}/qt.conf ${VELLVPN_WINDOWS_BIN}
    ${_vell_commands}
    COMMENT "Placing the Windows DLLs and plugins beside the programs")

# A GoogleTest program run under Wine; further arguments are test properties. Its cases are
# listed when the tests run (listing them while building would start Wine in the build).
function(vell_wine_test name)
    add_dependencies(${name} vell_windows_runtime)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 120 ${ARGN})
endfunction()
