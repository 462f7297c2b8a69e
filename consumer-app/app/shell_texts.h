#pragma once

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
inline constexpr char kDeleting[] = "Deleting installation data…";
// Shown under kDeleting once the user has closed the window during a deletion.
inline constexpr char kClosingAfterDeletion[] = "VellVPN closes when the deletion has finished.";
// The layout's limits, in logical pixels.
inline constexpr int kWideFrom = 900;
inline constexpr int kWidthBeforeOnboarding = 540;
inline constexpr int kWidthAfterOnboarding = 720;
} // namespace shell_texts

// The shell's texts and layout limits, for QML.
class ShellTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString locations READ locations CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString starting READ starting CONSTANT)
    Q_PROPERTY(QString deleting READ deleting CONSTANT)
    Q_PROPERTY(QString closingAfterDeletion READ closingAfterDeletion CONSTANT)
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)
    Q_PROPERTY(int widthBeforeOnboarding READ widthBeforeOnboarding CONSTANT)
    Q_PROPERTY(int widthAfterOnboarding READ widthAfterOnboarding CONSTANT)

public:
    using QObject::QObject;

    static QString appTitle() { return QString::fromUtf8(shell_texts::kAppTitle); }
    static QString home() { return QString::fromUtf8(shell_texts::kHome); }
    static QString locations() { return QString::fromUtf8(shell_texts::kLocations); }
    static QString settings() { return QString::fromUtf8(shell_texts::kSettings); }
    static QString starting() { return QString::fromUtf8(shell_texts::kStarting); }
    static QString deleting() { return QString::fromUtf8(shell_texts::kDeleting); }
    static QString closingAfterDeletion() {
        return QString::fromUtf8(shell_texts::kClosingAfterDeletion);
    }
    static int wideFrom() { return shell_texts::kWideFrom; }
    static int widthBeforeOnboarding() { return shell_texts::kWidthBeforeOnboarding; }
    static int widthAfterOnboarding() { return shell_texts::kWidthAfterOnboarding; }
};

} // namespace vell
