# The service the app talks to, fixed at build time. Every tree defaults to the local development
# control plane; a package carries the service's own address and pilot token, unless it is
# marked as a package for the development service. packaging/check-service-settings.sh reads
# these three values from this file.
set(VELLVPN_DEV_API_BASE_URL "https://127.0.0.1:8443")
set(VELLVPN_DEV_PILOT_ACCESS_TOKEN "dev-local-pilot-access-token-000000000000000")
set(VELLVPN_DEVELOPMENT_PACKAGE_MARK "for the development service")

# A package from this tree: the development address and token only in a development package.
function(vell_check_package_service url token development)
    if(development)
        return()
    endif()
    if(url STREQUAL "" OR token STREQUAL "")
        message(FATAL_ERROR "a package needs the service's address and pilot token: set "
            "VELLVPN_API_BASE_URL and VELLVPN_PILOT_ACCESS_TOKEN")
    endif()
    if(url STREQUAL VELLVPN_DEV_API_BASE_URL OR token STREQUAL VELLVPN_DEV_PILOT_ACCESS_TOKEN)
        message(FATAL_ERROR "a package carries the service's own address and pilot token, not "
            "the development control plane's: set VELLVPN_API_BASE_URL and "
            "VELLVPN_PILOT_ACCESS_TOKEN, or VELLVPN_DEVELOPMENT_PACKAGE=ON for a package for the "
            "development service")
    endif()
endfunction()

# The development CA's certificates (PEM text) from FILE into OUT, for a Debug build only; an
# empty FILE gives an empty text. Read here, at configure time, so the app reads no file for it.
function(vell_read_dev_trust_anchor build_type file out)
    set(pem "")
    if(NOT file STREQUAL "")
        if(NOT build_type STREQUAL "Debug")
            message(FATAL_ERROR "only a Debug build trusts a development CA "
                "(VELLVPN_DEV_TRUST_ANCHOR); this one is '${build_type}'")
        endif()
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "the development CA file '${file}' does not exist")
        endif()
        file(READ "${file}" pem)
        # Embedded as a raw string literal, which the text must not end early.
        string(FIND "${pem}" "-----BEGIN CERTIFICATE-----" begins)
        string(FIND "${pem}" ")pem\"" closes)
        if(begins EQUAL -1 OR NOT closes EQUAL -1)
            message(FATAL_ERROR "the development CA file '${file}' is not a PEM certificate")
        endif()
    endif()
    set(${out} "${pem}" PARENT_SCOPE)
endfunction()
