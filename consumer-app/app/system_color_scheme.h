#pragma once

#include <QObject>

namespace vell {

// Whether the operating system asks applications for a dark appearance; light when it cannot
// tell. It follows the setting as it changes: on Linux the desktop portal's, on Windows the
// per-user registry value. Plain Qt: the window's QML registers it from a file of its own.
class SystemColorScheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    explicit SystemColorScheme(QObject* parent = nullptr);

    bool dark() const { return _dark; }

signals:
    void darkChanged();

private:
    void _setDark(bool dark);

    bool _dark = false;
};

} // namespace vell
