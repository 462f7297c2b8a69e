/*
 * Serves the first instance's local socket on Linux and, from a later start, connects to it and
 * writes the show request. The listener removes any server left at the name, limits the socket to
 * the user, and for each client waits until the request's full length has arrived. It then reads
 * exactly that many bytes, drops the client and emits showRequested only on an exact match.
 * askToShow waits up to `limit` to connect and again up to `limit` to write.
 */
#include "instance_listener.h"

#include "desktop_texts.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstring>

namespace vell {

namespace {

int milliseconds(std::chrono::milliseconds value) {
    return static_cast<int>(value.count());
}

} // namespace

struct InstanceListener::Native {
    QLocalServer server;
};

InstanceListener::InstanceListener(const QString& serverName, QObject* parent)
    : QObject(parent), _native(std::make_unique<Native>()) {
    // Whatever is at the name now was left by an instance that is gone: the lock says so.
    QLocalServer::removeServer(serverName);
    QLocalServer& server = _native->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server, &QLocalServer::newConnection, this, [this, &server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            // Each accepted socket deletes itself once the connection ends, whichever side closes
            // it.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                const qint64 size = static_cast<qint64>(std::strlen(desktop_texts::kShowRequest));
                // With only part of the request in, such as "sh", it returns and checks again on
                // the next readyRead.
                if (socket->bytesAvailable() < size) return;
                const QByteArray request = socket->read(size);
                // Only `size` bytes are taken, so anything sent after the request is never read
                // before the client is dropped.
                socket->disconnectFromServer();
                if (request == desktop_texts::kShowRequest) emit showRequested();
            });
        }
    });
    // A failed listen leaves isListening() false, which listening() reports.
    server.listen(serverName);
}

InstanceListener::~InstanceListener() = default;

bool InstanceListener::listening() const {
    return _native->server.isListening();
}

bool askToShow(const QString& serverName, std::chrono::milliseconds limit) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(milliseconds(limit))) return false;
    socket.write(desktop_texts::kShowRequest);
    // The two waits add up, so this can block for up to twice `limit`.
    const bool sent = socket.waitForBytesWritten(milliseconds(limit));
    socket.disconnectFromServer();
    return sent;
}

} // namespace vell
