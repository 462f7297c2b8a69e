#pragma once

#include "desktop_channels.h"

#include <QObject>

#include <memory>

namespace vell {

// Tells when the system has resumed from sleep. On Linux: the login manager's
// PrepareForSleep(false) on the system bus, only from the owner of the login manager's name. On
// Windows: the power broadcast of an automatic resume, which every top-level window is sent.
class SleepWatch : public QObject {
    Q_OBJECT

public:
    explicit SleepWatch(const DesktopChannels& channels = {}, QObject* parent = nullptr);
    ~SleepWatch() override;

signals:
    void resumed();

private slots:
    void _prepareForSleep(bool sleeping) {
        if (!sleeping) emit resumed();
    }

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

} // namespace vell
