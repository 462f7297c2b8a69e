/*
 * Looks up a channel's handler in a registry when a call is made and awaits it. The registry holds
 * at most one handler per name, and setHandler replaces any earlier one.
 */
#include "method_channel.h"

#include "errors.h"

namespace vell {

MethodChannelRegistry& MethodChannelRegistry::shared() {
    static MethodChannelRegistry registry;
    return registry;
}

void MethodChannelRegistry::setHandler(const QString& channel, MethodHandler handler) {
    _handlers.insert(channel, std::move(handler));
}

void MethodChannelRegistry::removeHandler(const QString& channel) {
    _handlers.remove(channel);
}

// Points into the hash, so it stays valid only until the next setHandler or removeHandler.
const MethodHandler* MethodChannelRegistry::handler(const QString& channel) const {
    const auto it = _handlers.constFind(channel);
    return it == _handlers.constEnd() ? nullptr : &*it;
}

MethodChannel::MethodChannel(QString name, MethodChannelRegistry& registry)
    : _name(std::move(name)), _registry(registry) {}

// The handler is looked up when invoke runs, not when the channel is built; a missing handler
// surfaces as the task's failure.
QCoro::Task<QVariant> MethodChannel::invoke(QString method, QVariant arguments) {
    const MethodHandler* handler = _registry.handler(_name);
    if (!handler)
        throw StorageError(QStringLiteral("No implementation found for method %1 on channel %2")
                               .arg(method, _name));
    // Copy: the handler may be replaced while the call waits.
    const MethodHandler call = *handler;
    co_return co_await call(method, arguments);
}

} // namespace vell
