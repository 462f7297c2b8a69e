#pragma once

#include "test_ca.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSslServer>
#include <QString>
#include <QTcpSocket>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vell::devcp {

using Json = nlohmann::json;

// How the service misbehaves on one path, for the tests of the client.
struct Fault {
    int status = 0;        // refuse: answer with this status, leaving the service unchanged
    QByteArray location;   // sent as Location when set
    int headerDelayMs = 0; // wait before the status line
    QByteArray body;       // raw body instead of the real answer, when non-empty
    qint64 bodySize = -1;  // a JSON string body of exactly this many bytes
    bool endless = false;  // never-ending chunked body
    int chunkDelayMs = 0;  // pause between body chunks (chunked)
    bool closeWithoutAnswer = false;
    bool stall = false; // read the request, then hold the connection open without answering
    bool once = false;  // only the next request of the path meets the fault
};

// A registration as a WireGuard server sees it: added when registered, removed on revocation
// and installation deletion.
struct PeerChange {
    bool added = false;
    std::string publicKey;
    std::string address;     // added only
    std::string ipv6Address; // added only
};

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order received
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

// Accepts connections as QSslServer does, except those it is told to hold: their TLS handshake
// never starts, as with a service that accepted the connection and then went silent.
class HoldingServer final : public QSslServer {
public:
    void holdNext(int count) { _toHold += count; }
    int held() const;
    void releaseHeld() { _held.clear(); }

protected:
    void incomingConnection(qintptr handle) override;

private:
    int _toHold = 0;
    std::vector<std::unique_ptr<QTcpSocket>> _held;
};

// A local HTTPS development control plane: enrolment by proof of work, sessions with expiry
// and renewal, the catalog, peer registration with a Shield policy, revocation, and session and
// installation deletion.
class DevControlPlane : public QObject {
    Q_OBJECT
public:
    explicit DevControlPlane(QByteArray pilotToken, QObject* parent = nullptr);
    ~DevControlPlane() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening: new connections are refused, as from a service out of reach.
    void close() { _server.close(); }
    QString baseUrl() const;
    const QSslCertificate& caCertificate() const { return _ca.caCertificate; }

    void setDifficulty(int difficulty) { _difficulty = difficulty; }
    void setSessionLifetime(qint64 seconds) { _sessionLifetime = seconds; }
    void setCleanupPending(bool pending) { _cleanupPending = pending; }
    void setFault(const QByteArray& path, const Fault& fault) { _faults.insert(path, fault); }
    void clearFaults() { _faults.clear(); }
    // Edits every peer configuration before it is sent (stale or malformed Shield policies).
    void setPeerEditor(std::function<void(Json&)> editor) { _peerEditor = std::move(editor); }
    // Where peer configurations point: "host:port" and the server's public key.
    void setTunnelServer(std::string endpoint, std::string publicKey) {
        _tunnelEndpoint = std::move(endpoint);
        _tunnelPublicKey = std::move(publicKey);
    }
    // Told of every registration change, so that a real WireGuard server can follow them.
    void setPeerObserver(std::function<void(const PeerChange&)> observer) {
        _peerObserver = std::move(observer);
    }
    // Replaces the answer of the given path with this JSON value (any value, not only objects).
    void setAnswer(const QByteArray& path, const Json& answer) { _answers.insert(path, answer); }

    // The next connection is held open without a TLS handshake or an answer.
    void stallNextConnection() { _server.holdNext(1); }
    // Connections held by a stall (either kind) that the client has not closed.
    int stalledConnections() const { return static_cast<int>(_stalled.size()) + _server.held(); }

    const QList<RecordedRequest>& requests() const { return _requests; }
    int count(const QByteArray& method, const QByteArray& path) const;
    // The registered peers: endpoint id -> public key.
    // Location id -> registered public key, over every installation (tests have one).
    QHash<QByteArray, QByteArray> peers() const;
    void clearRequests() { _requests.clear(); }

private:
    struct Answer {
        int status = 200;
        Json body;
        bool empty = false;
    };
    struct Session {
        QByteArray installation;
        QByteArray refreshToken;
        qint64 expiresAt = 0;
    };

    void _accept();
    void _read(QSslSocket* socket);
    void _respond(QSslSocket* socket, const RecordedRequest& request);
    void _writeAnswer(QSslSocket* socket, const Fault& fault, const Answer& answer);
    Answer _handle(const RecordedRequest& request);
    Answer _issueSession(const QByteArray& installation);
    struct Peer {
        std::string publicKey;
        std::string address;
        std::string ipv6Address;
    };

    Answer _registerPeer(const QByteArray& installation, const Json& body);
    void _removePeers(const QByteArray& installation, const std::optional<QByteArray>& endpoint);
    const Session* _authorised(const RecordedRequest& request, QByteArray* token) const;

    QByteArray _pilotToken;
    TestCa _ca;
    HoldingServer _server;
    int _difficulty = 8;
    qint64 _sessionLifetime = 3600;
    bool _cleanupPending = false;
    QHash<QByteArray, Fault> _faults;
    QHash<QByteArray, Json> _answers;
    std::function<void(Json&)> _peerEditor;
    QHash<QByteArray, int> _challenges;   // id -> difficulty
    QHash<QByteArray, Session> _sessions; // access token -> session
    std::string _tunnelEndpoint = "198.51.100.1:51820";
    std::string _tunnelPublicKey = "hYg5OHoa0Mfm6ZW+fAtK1aafXB1UuCyyhsl4LL9A4Hk=";
    std::function<void(const PeerChange&)> _peerObserver;
    QHash<QPair<QByteArray, QByteArray>, Peer> _peers; // (installation, endpoint id) -> peer
    int _nextPeer = 2;
    QList<RecordedRequest> _requests;
    QHash<QSslSocket*, QByteArray> _buffers;
    QSet<QSslSocket*> _stalled;
};

} // namespace vell::devcp
