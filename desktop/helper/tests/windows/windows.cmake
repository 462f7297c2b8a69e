# Windows tests: cross-built with GoogleTest from the Debian source package, run under Wine.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(VELLVPN_WINDOWS_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})

# Stand-ins for WireGuard for Windows and a scriptable tool, placed beside the test program.
foreach(standin standin_wireguard standin_wg fake_tool)
    add_executable(${standin} ${VELLVPN_WINDOWS_TESTS_DIR}/${standin}.cpp)
    target_link_options(${standin} PRIVATE -municode)
    target_link_libraries(${standin} PRIVATE advapi32)
    vell_warnings(${standin})
endforeach()
set_target_properties(standin_wireguard PROPERTIES OUTPUT_NAME wireguard)
set_target_properties(standin_wg PROPERTIES OUTPUT_NAME wg)

# The helper with one stand-in: the runtime directory's DACL read, which Wine cannot show.
add_executable(helper_under_wine WIN32 ${VELLVPN_WINDOWS_TESTS_DIR}/helper_under_wine.cpp)
target_link_options(helper_under_wine PRIVATE -municode)
target_link_libraries(helper_under_wine PRIVATE vellvpn_helper_windows)
vell_warnings(helper_under_wine)

add_executable(helper_windows_tests
    ${VELLVPN_WINDOWS_TESTS_DIR}/test_main.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/test_support.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/command_line_test.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/crypto_test.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/engine_test.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/host_test.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/pipe_test.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/roles_test.cpp
    ${VELLVPN_WINDOWS_TESTS_DIR}/run_tool_test.cpp)
target_link_libraries(helper_windows_tests PRIVATE vellvpn_helper_windows gtest)
vell_warnings(helper_windows_tests)
add_dependencies(helper_windows_tests standin_wireguard standin_wg fake_tool helper_under_wine vellvpn-helper)
target_compile_definitions(helper_windows_tests PRIVATE
    VELLVPN_HELPER_EXE=L"$<TARGET_FILE_NAME:vellvpn-helper>"
    VELLVPN_HELPER_UNDER_WINE_EXE=L"$<TARGET_FILE_NAME:helper_under_wine>")
# Everything in one folder, so the tests find the programs beside themselves.
set_target_properties(helper_windows_tests standin_wireguard standin_wg fake_tool helper_under_wine
    PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/windows-tests)
set_target_properties(vellvpn-helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/windows-tests)

# A host-side link in the prefix, which Wine shows as a reparse point.
add_test(NAME windows_reparse_point_setup COMMAND ${VELLVPN_WINDOWS_TESTS_DIR}/make-reparse-point.sh)
add_test(NAME windows_reparse_point_cleanup COMMAND ${VELLVPN_WINDOWS_TESTS_DIR}/make-reparse-point.sh remove)
set_tests_properties(windows_reparse_point_setup PROPERTIES FIXTURES_SETUP windows-reparse-point)
set_tests_properties(windows_reparse_point_cleanup PROPERTIES FIXTURES_CLEANUP windows-reparse-point)

# The service manager, the global mutex and the tunnel service name are one per Wine prefix.
gtest_discover_tests(helper_windows_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES RESOURCE_LOCK windows-system TIMEOUT 120 FIXTURES_REQUIRED windows-reparse-point)
