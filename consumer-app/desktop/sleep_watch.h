#pragma once

#include <QDBusConnection>
#include <QObject>

namespace vell {

// Tells when the system has resumed from sleep: the login manager's PrepareForSleep(false) on
// the given bus (the system bus by default). Only the owner of the login manager's name is
// listened to.
class SleepWatch : public QObject {
    Q_OBJECT

public:
    explicit SleepWatch(QDBusConnection bus = QDBusConnection::systemBus(),
                        QObject* parent = nullptr);

signals:
    void resumed();

private slots:
    void _prepareForSleep(bool sleeping);
};

} // namespace vell
