#pragma once

#include "channels/method_channel.h"
#include "security/secure_store.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vell {

// Read and write of one text: the saved session record's JSON text. The empty text means no
// saved session, exactly as nothing does.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString value) = 0;
};

// Desktop path: the session entry of the shared secure store.
class DesktopCredentialStore final : public CredentialStore {
public:
    explicit DesktopCredentialStore(SecureStore& secrets);
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString value) override;

private:
    SecureStore& _secrets;
};

// Native path: the host's "com.vellvpn/secure" channel.
class PlatformCredentialStore final : public CredentialStore {
public:
    static inline const QString kChannelName = QStringLiteral("com.vellvpn/secure");

    explicit PlatformCredentialStore(MethodChannel channel = MethodChannel(kChannelName));
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString value) override;

private:
    MethodChannel _channel;
};

} // namespace vell
