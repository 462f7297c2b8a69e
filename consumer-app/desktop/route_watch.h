#pragma once

#include <QObject>

#include <memory>

namespace vell {

// Tells when the system's default network may have changed: a default route came or went, or a
// network interface changed. A burst of such news is told once. On Linux it listens to the
// kernel's routing messages (default routes of the main table, links going up or down: the
// kernel drops a link's routes silently); on Windows to the IP Helper's notices of default
// routes and interfaces.
class RouteWatch : public QObject {
    Q_OBJECT

public:
    explicit RouteWatch(QObject* parent = nullptr);
    ~RouteWatch() override;

signals:
    void changed();

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

} // namespace vell
