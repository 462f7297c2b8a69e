#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace vell {

// The host side of the named method channels: native host code registers one handler per
// channel name. Arguments are absent (an invalid QVariant) or a map; a handler fails by throwing.
using MethodHandler =
    std::function<QCoro::Task<QVariant>(const QString& method, const QVariant& arguments)>;

class MethodChannelRegistry {
public:
    // The process's registry, where native host code registers its channels.
    static MethodChannelRegistry& shared();

    void setHandler(const QString& channel, MethodHandler handler);
    void removeHandler(const QString& channel);
    const MethodHandler* handler(const QString& channel) const;

private:
    QHash<QString, MethodHandler> _handlers;
};

// The calling side of one named channel.
class MethodChannel {
public:
    explicit MethodChannel(QString name,
                           MethodChannelRegistry& registry = MethodChannelRegistry::shared());

    const QString& name() const { return _name; }

    // Fails with a StorageError when nothing handles the channel.
    QCoro::Task<QVariant> invoke(QString method, QVariant arguments = {});

private:
    QString _name;
    MethodChannelRegistry& _registry;
};

} // namespace vell
