#pragma once

#include "models/vpn_status.h"
#include "published.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace vell {

// The connection as the screens see it: the back end's last report, and whether an operation
// holds the main button.
class ConnectionState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY statusChanged)
    // "" without a message.
    Q_PROPERTY(QString message READ message NOTIFY statusChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY statusChanged)
    Q_PROPERTY(bool established READ established NOTIFY statusChanged)
    // Milliseconds since the epoch, or null.
    Q_PROPERTY(QVariant handshakeAt READ handshakeAt NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // VpnPhase, in its order, with the names QML can reach.
    enum class Phase {
        Disconnected,
        AwaitingPermission,
        Connecting,
        Connected,
        Switching,
        Disconnecting,
        Error
    };
    Q_ENUM(Phase)

    using QObject::QObject;

    const VpnStatus& status() const { return _status.get(); }
    Phase phase() const { return phaseOf(_status.get().phase); }
    QString message() const { return _status.get().message.value_or(QString()); }
    bool hasMessage() const { return _status.get().message.has_value(); }
    bool established() const { return _status.get().isEstablished(); }
    QVariant handshakeAt() const;
    bool busy() const { return _busy.get(); }

    static constexpr Phase phaseOf(VpnPhase phase) { return static_cast<Phase>(phase); }

    // Changes are announced by publish().
    void setStatus(VpnStatus status) { _status.set(std::move(status)); }
    void setBusy(bool busy) { _busy.set(busy); }
    void publish();

signals:
    void statusChanged();
    void busyChanged();

private:
    struct SameReport {
        bool operator()(const VpnStatus& a, const VpnStatus& b) const;
    };

    Published<VpnStatus, SameReport> _status;
    Published<bool> _busy;
};

} // namespace vell
