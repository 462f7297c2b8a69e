/*
 * Gives the QML engine a network access manager that answers every request with a reply that has
 * already failed. The factory's create builds a RefusingManager. Its createRequest ignores the
 * upload device and returns a RefusedReply parented to the manager. That reply is already finished
 * with a content-access-denied error, reads no data, and queues its error and finished signals for
 * the next turn of the event loop.
 */
#include "no_network_access.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vell {

namespace {

// A reply that has failed before anything was sent; it reports so on the next turn of the
// event loop, as a real reply would.
class RefusedReply final : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                 QObject* parent)
        : QNetworkReply(parent) {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        setError(ContentAccessDenied, QStringLiteral("the app's QML has no network access"));
        QIODevice::open(QIODevice::ReadOnly);
        setFinished(true);
        // Queued, so a caller that connects to the reply after createRequest has returned still
        // receives errorOccurred and then finished.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(error());
                emit finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

class RefusingManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice*) override {
        return new RefusedReply(operation, request, this);
    }
};

} // namespace

QNetworkAccessManager* NoNetworkAccessFactory::create(QObject* parent) {
    return new RefusingManager(parent);
}

} // namespace vell
