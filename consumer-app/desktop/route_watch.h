#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace vell {

// Tells when the system's default network may have changed: a default route of the main table
// came or went, or a link went up or down (the kernel drops a link's routes silently). A burst
// of such news read at once is told once. On Linux it listens to the kernel's routing messages.
class RouteWatch : public QObject {
    Q_OBJECT

public:
    explicit RouteWatch(QObject* parent = nullptr);
    ~RouteWatch() override;

signals:
    void changed();

private:
    void _read();

    int _socket = -1;
    std::unique_ptr<QSocketNotifier> _notifier;
};

} // namespace vell
