/*
 * Keeps one broadcast per channel name, created on first use by add, addError or stream. Listeners
 * that subscribe before any event arrives therefore receive the later ones. An EventChannel only
 * asks its registry for its name's stream.
 */
#include "event_channel.h"

namespace vell {

EventChannelRegistry& EventChannelRegistry::shared() {
    static EventChannelRegistry registry;
    return registry;
}

// operator[] inserts an empty pointer for a new name, and the next line fills it.
Broadcast<QVariant>& EventChannelRegistry::_broadcast(const QString& channel) {
    auto& slot = _channels[channel];
    if (!slot) slot = std::make_shared<Broadcast<QVariant>>();
    return *slot;
}

void EventChannelRegistry::add(const QString& channel, QVariant event) {
    _broadcast(channel).add(std::move(event));
}

void EventChannelRegistry::addError(const QString& channel, std::exception_ptr failure) {
    _broadcast(channel).addError(std::move(failure));
}

Stream<QVariant> EventChannelRegistry::stream(const QString& channel) {
    return _broadcast(channel).stream();
}

EventChannel::EventChannel(QString name, EventChannelRegistry& registry)
    : _name(std::move(name)), _registry(registry) {}

Stream<QVariant> EventChannel::receiveBroadcastStream() const {
    return _registry.stream(_name);
}

} // namespace vell
