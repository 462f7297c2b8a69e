# Unit tests of the Linux roles, identity checks, process runner and engine.
find_package(GTest REQUIRED)
add_executable(helper_linux_tests
    linux_engine_test.cpp
    linux_identity_test.cpp
    linux_launcher_test.cpp
    linux_main.cpp
    linux_process_test.cpp)
target_link_libraries(helper_linux_tests PRIVATE vellvpn_helper_linux GTest::gtest)
vell_warnings(helper_linux_tests)
gtest_discover_tests(helper_linux_tests DISCOVERY_TIMEOUT 30)
