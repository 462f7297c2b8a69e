#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace vell {

namespace secure_entries {
inline const QString session = QStringLiteral("vellvpn.desktop.session.v1");
inline const QString wireguard = QStringLiteral("vellvpn.desktop.wireguard.v1");
} // namespace secure_entries

// A per-user store of secret texts under string keys.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    // None when the entry was never written or was deleted.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Deleting an entry that does not exist succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The one secure store of the desktop path, shared by the credential store and the key vault:
// the operating system's per-user protected store through qtkeychain, never its plaintext
// fallback. qtkeychain runs its jobs one at a time in the order started, so a read issued after
// a write sees that write. A job that does not answer within the time-out fails its caller.
class SystemDesktopSecrets final : public SecureStore {
public:
    static constexpr std::chrono::milliseconds kDefaultJobTimeout{30'000};

    explicit SystemDesktopSecrets(QString service = QStringLiteral("VellVPN"),
                                  std::chrono::milliseconds jobTimeout = kDefaultJobTimeout);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString _service;
    std::chrono::milliseconds _jobTimeout;
};

} // namespace vell
