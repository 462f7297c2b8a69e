#pragma once

#include "channels/broadcast.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <exception>
#include <memory>

namespace vell {

// The host side of the named event channels: native host code pushes events (or failures) for a
// channel name; every listener subscribed to that channel at the time receives them, in order.
class EventChannelRegistry {
public:
    // The process's registry, where native host code pushes its events.
    static EventChannelRegistry& shared();

    void add(const QString& channel, QVariant event);
    void addError(const QString& channel, std::exception_ptr failure);
    Stream<QVariant> stream(const QString& channel);

private:
    Broadcast<QVariant>& _broadcast(const QString& channel);

    QHash<QString, std::shared_ptr<Broadcast<QVariant>>> _channels;
};

// The receiving side of one named event channel.
class EventChannel {
public:
    explicit EventChannel(QString name,
                          EventChannelRegistry& registry = EventChannelRegistry::shared());

    const QString& name() const { return _name; }

    // A broadcast stream: each listen is a new subscription; nothing is replayed.
    Stream<QVariant> receiveBroadcastStream() const;

private:
    QString _name;
    EventChannelRegistry& _registry;
};

} // namespace vell
