/*
 * Two CredentialStore back ends for the saved session text. The desktop one delegates to the
 * secure store's session entry. The native one calls readSession and writeSession over a method
 * channel.
 */
#include "credential_store.h"

#include "errors.h"

namespace vell {

DesktopCredentialStore::DesktopCredentialStore(SecureStore& secrets) : _secrets(secrets) {}

QCoro::Task<std::optional<QString>> DesktopCredentialStore::read() {
    co_return co_await _secrets.read(secure_entries::session);
}

QCoro::Task<> DesktopCredentialStore::write(QString value) {
    co_await _secrets.write(secure_entries::session, value);
}

PlatformCredentialStore::PlatformCredentialStore(MethodChannel channel)
    : _channel(std::move(channel)) {}

QCoro::Task<std::optional<QString>> PlatformCredentialStore::read() {
    const QVariant answer = co_await _channel.invoke(QStringLiteral("readSession"));
    // An invalid or null answer means nothing is saved; any other non-text answer becomes a
    // TypeError below.
    if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
    if (answer.typeId() != QMetaType::QString)
        throw TypeError(QStringLiteral("readSession answered with a non-text"));
    co_return answer.toString();
}

QCoro::Task<> PlatformCredentialStore::write(QString value) {
    QVariantMap arguments;
    // The text travels under the "value" argument key.
    arguments.insert(QStringLiteral("value"), value);
    co_await _channel.invoke(QStringLiteral("writeSession"), arguments);
}

} // namespace vell
