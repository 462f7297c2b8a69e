# Warnings are errors for every target of the project's own code.
function(vell_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
        -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wnull-dereference
        -Wimplicit-fallthrough -Wformat=2)
endfunction()

# A QML module's target: the project's warnings, except in the C++ that the QML compiler
# generates, which shadows its own parameters and, optimised, shows GCC a possible null
# dereference inside QHash in its cache loader. Called in the target's own folder.
function(vell_qml_module_warnings target)
    vell_warnings(${target})
    get_target_property(_sources ${target} SOURCES)
    list(FILTER _sources INCLUDE REGEX "/\\.rcc/qmlcache/")
    set_source_files_properties(${_sources} PROPERTIES COMPILE_OPTIONS -Wno-shadow)
    set_source_files_properties(
        ${CMAKE_CURRENT_BINARY_DIR}/.rcc/qmlcache/${target}_qmlcache_loader.cpp
        PROPERTIES COMPILE_OPTIONS -Wno-null-dereference)
endfunction()
