#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vell {

// Whether the operating system asks applications for a dark appearance; light when it cannot
// tell. On Linux it follows the desktop portal's setting as it changes, on Windows it reads the
// per-user setting once.
class SystemColorScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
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
