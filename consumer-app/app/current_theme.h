#pragma once

#include "models/appearance.h"
#include "theme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The theme in force, one per QML engine: the root feeds it the user's appearance and the
// system's light or dark setting, and every view reads its values. A switch replaces the whole
// value set at once, so everything repaints in the same frame.
class CurrentTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY changed)
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    // True only while a switch is announced: animations of colours turn themselves off then, so
    // the switch is immediate everywhere.
    Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
    Q_PROPERTY(vell::ColorScheme colors READ colors NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(vell::TextTheme text READ text NOTIFY changed)
    Q_PROPERTY(vell::IconStyle icon READ icon NOTIFY changed)
    Q_PROPERTY(vell::TitleBarStyle titleBar READ titleBar NOTIFY changed)
    Q_PROPERTY(vell::DividerStyle divider READ divider NOTIFY changed)
    Q_PROPERTY(vell::FocusRingStyle focusRing READ focusRing NOTIFY changed)
    Q_PROPERTY(vell::ButtonStyle filledButton READ filledButton NOTIFY changed)
    Q_PROPERTY(vell::ButtonStyle outlinedButton READ outlinedButton NOTIFY changed)
    Q_PROPERTY(vell::ButtonStyle textButton READ textButton NOTIFY changed)
    Q_PROPERTY(vell::TextFieldStyle textField READ textField NOTIFY changed)
    Q_PROPERTY(vell::ListRowStyle listRow READ listRow NOTIFY changed)
    Q_PROPERTY(vell::NavigationStyle bottomBar READ bottomBar NOTIFY changed)
    Q_PROPERTY(vell::NavigationStyle rail READ rail NOTIFY changed)
    Q_PROPERTY(vell::ChipStyle chip READ chip NOTIFY changed)
    Q_PROPERTY(vell::SnackBarStyle snackBar READ snackBar NOTIFY changed)
    Q_PROPERTY(vell::SheetStyle dialog READ dialog NOTIFY changed)
    Q_PROPERTY(vell::SheetStyle bottomSheet READ bottomSheet NOTIFY changed)
    Q_PROPERTY(vell::SelectionStyle selection READ selection NOTIFY changed)

public:
    explicit CurrentTheme(QObject* parent = nullptr);

    // An appearance name (system, light, dark); any other text counts as system.
    QString appearance() const { return appearanceName(_appearance); }
    void setAppearance(const QString& name);
    bool systemDark() const { return _systemDark; }
    void setSystemDark(bool dark);
    bool dark() const { return _theme.colors.dark; }
    bool switching() const { return _switching; }
    const VellTheme& theme() const { return _theme; }

    ColorScheme colors() const { return _theme.colors; }
    QColor pageBackground() const { return _theme.pageBackground; }
    TextTheme text() const { return _theme.text; }
    IconStyle icon() const { return _theme.icon; }
    TitleBarStyle titleBar() const { return _theme.titleBar; }
    DividerStyle divider() const { return _theme.divider; }
    FocusRingStyle focusRing() const { return _theme.focusRing; }
    ButtonStyle filledButton() const { return _theme.filledButton; }
    ButtonStyle outlinedButton() const { return _theme.outlinedButton; }
    ButtonStyle textButton() const { return _theme.textButton; }
    TextFieldStyle textField() const { return _theme.textField; }
    ListRowStyle listRow() const { return _theme.listRow; }
    NavigationStyle bottomBar() const { return _theme.bottomBar; }
    NavigationStyle rail() const { return _theme.rail; }
    ChipStyle chip() const { return _theme.chip; }
    SnackBarStyle snackBar() const { return _theme.snackBar; }
    SheetStyle dialog() const { return _theme.dialog; }
    SheetStyle bottomSheet() const { return _theme.bottomSheet; }
    SelectionStyle selection() const { return _theme.selection; }

signals:
    void changed();
    void switchingChanged();

private:
    void _apply(AppAppearance appearance, bool systemDark);

    AppAppearance _appearance = AppAppearance::system;
    bool _systemDark = false;
    bool _switching = false;
    VellTheme _theme;
};

} // namespace vell
