/*
 * Gives QML a singleton whose constant properties are the shell's fixed strings and its three
 * width limits. Each VELL_QML_TEXT line turns a UTF-8 char array into a QString on every read.
 * Each VELL_QML_NUMBER line returns an int taken from shell_limits.
 */
#pragma once

#include "qml_constant.h"
#include "shell_limits.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace shell_texts {
inline constexpr char kAppTitle[] = "VellVPN";
inline constexpr char kHome[] = "Home";
inline constexpr char kLocations[] = "Locations";
inline constexpr char kSettings[] = "Settings";
inline constexpr char kStarting[] = "Starting VellVPN";
// The ellipsis is a multi-byte UTF-8 character, which the getter's fromUtf8 decodes into a single
// QString character.
inline constexpr char kDeleting[] = "Deleting installation data…";
// Shown under kDeleting once the user has closed the window during a deletion.
inline constexpr char kClosingAfterDeletion[] = "VellVPN closes when the deletion has finished.";
} // namespace shell_texts

// The shell's texts and layout limits, for QML.
class ShellTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELL_QML_TEXT(appTitle, shell_texts::kAppTitle)
    VELL_QML_TEXT(home, shell_texts::kHome)
    VELL_QML_TEXT(locations, shell_texts::kLocations)
    VELL_QML_TEXT(settings, shell_texts::kSettings)
    VELL_QML_TEXT(starting, shell_texts::kStarting)
    VELL_QML_TEXT(deleting, shell_texts::kDeleting)
    VELL_QML_TEXT(closingAfterDeletion, shell_texts::kClosingAfterDeletion)
    VELL_QML_NUMBER(wideFrom, shell_limits::kWideFrom)
    VELL_QML_NUMBER(widthBeforeOnboarding, shell_limits::kWidthBeforeOnboarding)
    VELL_QML_NUMBER(widthAfterOnboarding, shell_limits::kWidthAfterOnboarding)

public:
    using QObject::QObject;
};

} // namespace vell
