set(VELLVPN_FUZZ_SECONDS 30 CACHE STRING "Length of each bounded fuzz run in ./dev test")

# A libFuzzer program built from <name>.cpp against the given libraries, and its bounded run
# in CTest from the seed inputs in corpus/<name> beside it. The entry point is compiled with
# coverage too, for the library templates it instantiates.
function(vell_fuzz_target name)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    vell_warnings(${name})
    add_test(NAME ${name}
        COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-fuzzer.sh $<TARGET_FILE:${name}>
                ${VELLVPN_FUZZ_SECONDS} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
