#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace vell {

// The network access of a QML engine: none. The app's QML loads everything from its resources,
// and a remote image named in text from outside the app must never be fetched. Every request
// the engine makes fails at once without touching the network. Stateless, so the engine may
// call it from any of its threads.
class NoNetworkAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

} // namespace vell
