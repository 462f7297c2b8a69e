# The window's pieces that differ per platform and need no QML: the system colour scheme, the
# app font and the platform texts. The window's module registers them for QML from files of its
# own; a build without QML builds and tests them alone. Paths are from this file's folder, so
# any CMake directory can include it.
set(_vell_ui_platform ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui)
add_library(vellvpn_ui_platform STATIC
    ${_vell_ui_platform}/app/app_font.h
    ${_vell_ui_platform}/app/system_color_scheme.cpp
    ${_vell_ui_platform}/app/system_color_scheme.h
    ${_vell_ui_platform}/features/settings/privacy_texts.h
    ${_vell_ui_platform}/features/settings/settings_screen_texts.h)
if(WIN32)
    target_sources(vellvpn_ui_platform PRIVATE
        ${_vell_ui_platform}/app/app_font_windows.cpp
        ${_vell_ui_platform}/app/system_color_scheme_windows.cpp
        ${_vell_ui_platform}/features/settings/privacy_texts_windows.cpp
        ${_vell_ui_platform}/features/settings/settings_screen_texts_windows.cpp)
    target_link_libraries(vellvpn_ui_platform PRIVATE advapi32)
else()
    find_package(Qt6 6.4 REQUIRED COMPONENTS DBus)
    target_sources(vellvpn_ui_platform PRIVATE
        ${_vell_ui_platform}/app/app_font_linux.cpp
        ${_vell_ui_platform}/app/system_color_scheme_linux.cpp
        ${_vell_ui_platform}/features/settings/privacy_texts_linux.cpp
        ${_vell_ui_platform}/features/settings/settings_screen_texts_linux.cpp)
    qt_add_resources(vellvpn_ui_platform app_fonts PREFIX /vellvpn
        BASE ${_vell_ui_platform}/assets
        FILES ${_vell_ui_platform}/assets/fonts/Inter-Regular.otf
            ${_vell_ui_platform}/assets/fonts/Inter-Medium.otf
            ${_vell_ui_platform}/assets/fonts/Inter-SemiBold.otf)
    target_link_libraries(vellvpn_ui_platform PRIVATE Qt6::DBus)
endif()
target_link_libraries(vellvpn_ui_platform PUBLIC Qt6::Core Qt6::Gui)
target_include_directories(vellvpn_ui_platform PUBLIC
    ${_vell_ui_platform}/app ${_vell_ui_platform}/features/settings)
set_target_properties(vellvpn_ui_platform PROPERTIES AUTOMOC ON)
# The window's module takes SystemColorScheme as a foreign type from this library's metatypes.
qt_extract_metatypes(vellvpn_ui_platform)
vell_warnings(vellvpn_ui_platform)
