# cmake -DURL= -DTOKEN= -DDEVELOPMENT= -DBUILD_TYPE= -DANCHOR= [-DSETTINGS_IN= -DSETTINGS_OUT=] -P:
# one case of the build's checks of its service settings (service_settings_test.sh); fails as
# the configure would, and writes the app's build settings from SETTINGS_IN when asked.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/VellServiceSettings.cmake)
vell_check_package_service("${URL}" "${TOKEN}" "${DEVELOPMENT}")
vell_read_dev_trust_anchor("${BUILD_TYPE}" "${ANCHOR}" pem)
if(SETTINGS_OUT)
    set(VELLVPN_DEV_TRUST_ANCHOR_PEM "${pem}")
    configure_file("${SETTINGS_IN}" "${SETTINGS_OUT}" @ONLY)
endif()
