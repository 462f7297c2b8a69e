# Hardening for the code of the elevated Linux helper: the standard library's checks, a stack
# protector, a position-independent executable with full RELRO, and, where the compiler
# optimises, fortified libc calls. Sanitizer builds keep their own instrumentation instead.
if(NOT WIN32)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
endif()

function(vell_hardening target)
    if(WIN32 OR VELLVPN_SANITIZE OR VELLVPN_TSAN OR VELLVPN_FUZZ)
        return()
    endif()
    # Public: code that links the helper's libraries sees the same standard library inlines.
    target_compile_definitions(${target} PUBLIC _GLIBCXX_ASSERTIONS)
    target_compile_options(${target} PRIVATE -fstack-protector-strong
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
endfunction()
