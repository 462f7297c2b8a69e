#include "single_instance.h"

#include "desktop_texts.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <cstring>

namespace vell {

namespace {

constexpr std::chrono::milliseconds kRetryPause{50};

int milliseconds(std::chrono::milliseconds value) {
    return static_cast<int>(value.count());
}

} // namespace

SingleInstance::SingleInstance(InstancePlace place, QObject* parent)
    : QObject(parent), _place(std::move(place)), _lock(_place.lockFile) {
    // Held for the whole run, so never stale by age; only when its process is gone.
    _lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds limit) {
    if (_place.lockFile.isEmpty()) return Claim::unusable;
    const QDeadlineTimer deadline(limit);
    while (true) {
        if (_lock.tryLock(0)) {
            // Holding the lock makes this the instance, even should listening fail; later starts
            // then wait for their limit and say so.
            _listen();
            return Claim::first;
        }
        // A second instance beside this one would fight it over the machine's one broker.
        if (_lock.error() != QLockFile::LockFailedError) return Claim::unusable;
        // The other instance may hold the lock but not listen yet: ask again until the limit.
        if (_askToShow(std::min(desktop_texts::kInstanceConnectLimit,
                                std::chrono::milliseconds(deadline.remainingTime()))))
            return Claim::handedOver;
        if (deadline.hasExpired()) return Claim::unanswered;
        QThread::msleep(static_cast<unsigned long>(kRetryPause.count()));
    }
}

void SingleInstance::_listen() {
    // Whatever is at the name now was left by an instance that is gone: the lock says so.
    QLocalServer::removeServer(_place.serverName);
    _server = std::make_unique<QLocalServer>();
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(_server.get(), &QLocalServer::newConnection, this, &SingleInstance::_accept);
    _server->listen(_place.serverName);
}

bool SingleInstance::_askToShow(std::chrono::milliseconds limit) {
    QLocalSocket socket;
    socket.connectToServer(_place.serverName);
    if (!socket.waitForConnected(milliseconds(limit))) return false;
    socket.write(desktop_texts::kShowRequest);
    const bool sent = socket.waitForBytesWritten(milliseconds(limit));
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::_accept() {
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request counts; anything longer or different is dropped unread.
            const qint64 size = static_cast<qint64>(std::strlen(desktop_texts::kShowRequest));
            if (socket->bytesAvailable() < size) return;
            const QByteArray request = socket->read(size);
            socket->disconnectFromServer();
            if (request == desktop_texts::kShowRequest) emit showRequested();
        });
    }
}

} // namespace vell
