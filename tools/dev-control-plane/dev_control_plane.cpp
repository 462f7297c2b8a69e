/*
 * A development HTTPS control plane on the loopback address. Each connection carries one request:
 * _accept wires up sockets, and _read buffers until the headers and the Content-Length body are
 * in, records the request and passes it to _respond. _respond applies any fault set for that path,
 * such as a close, a stall, a forced status, delays or a replaced or chunked body, before
 * _writeAnswer sends what _handle produced. _handle covers pilot-token gating, a proof-of-work
 * challenge, sessions with access and refresh tokens, the catalog and peers, all kept in memory.
 * HoldingServer can keep raw connections open without ever answering them.
 */
#include "dev_control_plane.h"

#include "catalog.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

#include <openssl/sha.h>

namespace vell::devcp {

namespace {

// A fixed value reported as the snapshot in every peer's protection block.
constexpr const char* kShieldSnapshot =
    "3f5a9c1e7b2d4f608a1c3e5f7b9d1f3a5c7e9b1d3f5a7c9e1b3d5f7a9c1e3b5d";

// Seconds since the epoch; session expiry and the protection timestamps both use this unit.
qint64 now() {
    return QDateTime::currentMSecsSinceEpoch() / 1000;
}

// 24 random bytes encode to 32 URL-safe Base64 characters with no padding. They serve as challenge
// ids, tokens and installation ids.
QByteArray randomToken() {
    QByteArray bytes(24, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Gives only the reason phrase. A status not listed here still gets a well-formed status line with
// a generic word.
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The proof holds when the top difficulty bits of SHA-256 over "<challenge id>:<nonce>" are all
// zero. Only the first three digest bytes are read; for example, difficulty 8 shifts the 24-bit
// value right by 16, which requires digest[0] to be zero.
bool proofHolds(const QByteArray& challengeId, std::uint64_t nonce, int difficulty) {
    const QByteArray message = challengeId + ':' + QByteArray::number(nonce);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(message.constData()),
           static_cast<std::size_t>(message.size()), digest);
    const std::uint32_t top = (std::uint32_t{digest[0]} << 16) | (std::uint32_t{digest[1]} << 8) |
                              std::uint32_t{digest[2]};
    return (top >> (24 - difficulty)) == 0;
}

} // namespace

// Counts only held sockets that are still connected, so a client that has given up no longer
// counts.
int HoldingServer::held() const {
    return static_cast<int>(std::count_if(_held.begin(), _held.end(), [](const auto& socket) {
        return socket->state() == QAbstractSocket::ConnectedState;
    }));
}

// While _toHold is above zero, each incoming connection is kept as a plain TCP socket, with no TLS
// handshake and no answer. Once the count reaches zero, connections take the normal TLS path.
void HoldingServer::incomingConnection(qintptr handle) {
    if (_toHold == 0) {
        QSslServer::incomingConnection(handle);
        return;
    }
    --_toHold;
    auto socket = std::make_unique<QTcpSocket>();
    // If the descriptor cannot be taken over, the connection is lost, but it still used up one
    // hold.
    if (socket->setSocketDescriptor(handle)) _held.push_back(std::move(socket));
}

// Header names are compared without regard to case. The first match wins, and a missing header
// gives an empty array.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// The server certificate comes from a freshly generated test CA, so a client must trust that CA.
// Peer verification is off, so no client certificate is asked for.
DevControlPlane::DevControlPlane(QByteArray pilotToken, QObject* parent)
    : QObject(parent), _pilotToken(std::move(pilotToken)), _ca(TestCa::generate()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(_ca.serverCertificate);
    tls.setPrivateKey(_ca.serverKey);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    _server.setSslConfiguration(tls);
    connect(&_server, &QSslServer::pendingConnectionAvailable, this, &DevControlPlane::_accept);
}

// The open connections are the server's children: left to it, they would close after the
// members their handlers use were gone.
DevControlPlane::~DevControlPlane() {
    // Closing first stops new connections. Disconnecting each socket from this object keeps its
    // handlers from touching _buffers or _stalled while it is deleted.
    _server.close();
    for (QSslSocket* socket : _server.findChildren<QSslSocket*>(Qt::FindDirectChildrenOnly)) {
        socket->disconnect(this);
        delete socket;
    }
}

bool DevControlPlane::listen(quint16 port) {
    // Bound to loopback only. Port 0 picks a free port, which port() then reports.
    return _server.listen(QHostAddress::LocalHost, port);
}

quint16 DevControlPlane::port() const {
    return _server.serverPort();
}

QString DevControlPlane::baseUrl() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

// Counts recorded requests by exact method and path; the path is taken raw from the request line,
// so any query string is part of it.
int DevControlPlane::count(const QByteArray& method, const QByteArray& path) const {
    int n = 0;
    for (const RecordedRequest& r : _requests)
        n += (r.method == method && r.path == path) ? 1 : 0;
    return n;
}

void DevControlPlane::_accept() {
    while (_server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(_server.nextPendingConnection());
        if (!socket) continue;
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            _buffers.remove(socket);
            socket->deleteLater();
        });
        // Reads once straight away, in case data arrived before readyRead was connected.
        _read(socket);
    }
}

void DevControlPlane::_read(QSslSocket* socket) {
    // Each socket has its own buffer, so partial requests on different connections never mix.
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    // Nothing is parsed until the blank line that ends the headers has arrived.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    RecordedRequest request;
    // Split on \n and then trimmed, so both CRLF and bare LF endings work. The first line is read
    // as "METHOD PATH VERSION".
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // A missing or unreadable Content-Length counts as zero, so a request with no body is complete
    // once its headers are in.
    const qsizetype length = request.header("Content-Length").toLongLong();
    // For example, headers ending at offset 100 with a length of 20 need 124 bytes: 100, plus 4
    // for the blank line, plus 20.
    if (buffer.size() < end + 4 + length) return;
    request.body = buffer.mid(end + 4, length);
    buffer.clear();
    socket->disconnect(this); // one request per connection; answers close it
    // With the readyRead and earlier disconnected handlers removed, this keeps the socket deleting
    // itself once it closes.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    _buffers.remove(socket);
    // Recorded before answering, so count sees the request even when a fault closes or stalls the
    // connection.
    _requests.append(request);
    _respond(socket, request);
}

void DevControlPlane::_respond(QSslSocket* socket, const RecordedRequest& request) {
    // A path without a fault gets a default Fault. A once fault is removed before it is used, so
    // only the next request on that path gets it.
    const Fault fault = _faults.value(request.path);
    if (fault.once) _faults.remove(request.path);
    if (fault.closeWithoutAnswer) {
        socket->disconnectFromHost();
        return;
    }
    // A stalled socket is never answered; it is only tracked until the client disconnects.
    if (fault.stall) {
        _stalled.insert(socket);
        connect(socket, &QSslSocket::disconnected, this,
                [this, socket] { _stalled.remove(socket); });
        return;
    }
    // A request answered with a forced status was refused: it changes nothing here.
    const Answer answer = fault.status ? Answer{} : _handle(request);
    // The answer goes out after headerDelayMs. Because the socket is the timer's context, the
    // write is dropped if the socket is deleted first.
    QTimer::singleShot(fault.headerDelayMs, socket,
                       [this, socket, fault, answer] { _writeAnswer(socket, fault, answer); });
}

void DevControlPlane::_writeAnswer(QSslSocket* socket, const Fault& fault, const Answer& answer) {
    // A forced status overrides the handler's status, and the body is then only what the fault
    // supplies.
    const int status = fault.status ? fault.status : answer.status;
    QByteArray body;
    if (!fault.body.isEmpty()) {
        body = fault.body;
    } else if (fault.bodySize >= 0) {
        // A quoted JSON string exactly bodySize bytes long: for example, 10 gives a quote, eight
        // 'a' characters and a closing quote.
        body = '"' + QByteArray(fault.bodySize - 2, 'a') + '"';
    } else if (!answer.empty && !fault.status) {
        body = QByteArray::fromStdString(answer.body.dump());
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\n";
    if (!fault.location.isEmpty()) head += "Location: " + fault.location + "\r\n";
    // A fault that asks for endless output or a pause between pieces switches the answer to
    // chunked transfer encoding.
    const bool chunked = fault.endless || fault.chunkDelayMs > 0;
    if (!chunked) {
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        socket->write(head + body);
        socket->disconnectFromHost();
        return;
    }
    head += "Transfer-Encoding: chunked\r\n\r\n";
    socket->write(head);
    // Chunked: the body in pieces, or forever, with the given pause between them.
    auto* timer = new QTimer(socket);
    auto offset = std::make_shared<qsizetype>(0);
    const QByteArray piece = fault.endless ? QByteArray(64 * 1024, ' ') : QByteArray();
    connect(timer, &QTimer::timeout, socket, [socket, timer, offset, body, piece, fault] {
        // Skips a tick while more than 4 MiB is still waiting to be written, so a client that
        // stops reading cannot make the buffer grow without bound.
        if (socket->bytesToWrite() > 4 * 1024 * 1024) return;
        // A finite body goes out eight bytes per chunk. Endless output repeats a 64 KiB piece of
        // spaces and never reaches the empty final chunk.
        QByteArray chunk = fault.endless ? piece : body.mid(*offset, 8);
        *offset += chunk.size();
        if (chunk.isEmpty()) {
            socket->write("0\r\n\r\n");
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        // The chunk size is written in hexadecimal, as the chunked format requires: 8 bytes gives
        // "8" and 64 KiB gives "10000".
        socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    });
    timer->start(fault.chunkDelayMs);
}

// A session counts only with the "Bearer " prefix, a known access token and an expiry later than
// now. The token is written out whenever the prefix is present, even when the session is unknown.
const DevControlPlane::Session* DevControlPlane::_authorised(const RecordedRequest& request,
                                                             QByteArray* token) const {
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ")) return nullptr;
    *token = authorization.mid(7);
    const auto it = _sessions.constFind(*token);
    if (it == _sessions.constEnd() || it->expiresAt <= now()) return nullptr;
    return &*it;
}

// Each session gets new random access and refresh tokens, and the access token is its key in
// _sessions.
DevControlPlane::Answer DevControlPlane::_issueSession(const QByteArray& installation) {
    const QByteArray access = randomToken();
    Session session{installation, randomToken(), now() + _sessionLifetime};
    _sessions.insert(access, session);
    return {200, Json{{"access_token", access.toStdString()},
                      {"refresh_token", session.refreshToken.toStdString()},
                      {"expires_at", session.expiresAt},
                      {"installation_id", installation.toStdString()}}};
}

// Maps each endpoint id to a peer's public key. When several installations use one endpoint, only
// one key per endpoint is kept.
QHash<QByteArray, QByteArray> DevControlPlane::peers() const {
    QHash<QByteArray, QByteArray> peers;
    for (auto it = _peers.cbegin(); it != _peers.cend(); ++it)
        peers.insert(it.key().second, QByteArray::fromStdString(it->publicKey));
    return peers;
}

// Removes the installation's peers on the given endpoint, or on every endpoint when none is given,
// and tells the observer about each key removed.
void DevControlPlane::_removePeers(const QByteArray& installation,
                                   const std::optional<QByteArray>& endpoint) {
    for (auto it = _peers.begin(); it != _peers.end();) {
        if (it.key().first != installation || (endpoint && it.key().second != *endpoint)) {
            ++it;
            continue;
        }
        const std::string key = it->publicKey;
        it = _peers.erase(it);
        if (_peerObserver) _peerObserver(PeerChange{false, key, {}, {}});
    }
}

DevControlPlane::Answer DevControlPlane::_registerPeer(const QByteArray& installation,
                                                       const Json& body) {
    // Both fields must be strings; anything else gets a 400 before the catalog is searched.
    if (!body.is_object() || !body.value("endpoint_id", Json()).is_string() ||
        !body.value("public_key", Json()).is_string())
        return {400, Json{{"error", "endpoint_id and public_key are required"}}};
    const std::string id = body["endpoint_id"];
    Json endpoint;
    for (const Json& e : catalog())
        if (e["id"] == id) endpoint = e;
    if (endpoint.is_null()) return {404, Json{{"error", "unknown endpoint"}}};
    // Only healthy and degraded endpoints take peers; every other catalog state gets a 503.
    if (endpoint["status"] != "healthy" && endpoint["status"] != "degraded")
        return {503, Json{{"error", "endpoint not ready"}}};
    const int n = _nextPeer++;
    const int x = 1 + n / 253, y = 2 + n % 253;
    const std::string gateway = "10.70." + std::to_string(x) + ".1";
    const std::string address = "10.70." + std::to_string(x) + "." + std::to_string(y) + "/32";
    const std::string ipv6 = "fd70::" + std::to_string(x) + ":" + std::to_string(y) + "/128";
    const qint64 t = now();
    Json config{{"endpoint_id", id},
                {"endpoint", _tunnelEndpoint},
                {"server_public_key", _tunnelPublicKey},
                {"address", address},
                {"ipv6_address", ipv6},
                {"allowed_routes", Json::array({"0.0.0.0/0", "::/0"})},
                {"dns", Json::array({gateway})},
                {"mtu", 1280},
                {"persistent_keepalive", 25},
                {"protection",
                 {{"id", "vellvpn-shield-v1"},
                  {"required", true},
                  {"ready", true},
                  {"categories", Json::array({"adult", "gambling", "malware", "phishing", "tor"})},
                  {"dns", Json::array({gateway})},
                  {"snapshot", kShieldSnapshot},
                  {"checked_at", t},
                  {"valid_until", t + 60},
                  {"source_fetched_at", t - 3600}}}};
    // A new registration for the same location replaces the earlier one.
    const QByteArray endpointId = QByteArray::fromStdString(id);
    _removePeers(installation, endpointId);
    const std::string key = body["public_key"].get<std::string>();
    _peers.insert({installation, endpointId}, Peer{key, address, ipv6});
    if (_peerObserver) _peerObserver(PeerChange{true, key, address, ipv6});
    // The editor hook, when set, is handed the configuration before it is returned.
    if (_peerEditor) _peerEditor(config);
    return {200, config};
}

DevControlPlane::Answer DevControlPlane::_handle(const RecordedRequest& request) {
    // A canned answer for a path wins over everything else, even the pilot token and the method.
    if (_answers.contains(request.path)) return {200, _answers.value(request.path)};
    // Every other request must carry the pilot token header, the challenge and session requests
    // included.
    if (request.header("X-VellVPN-Pilot-Access") != _pilotToken)
        return {403, Json{{"error", "pilot access required"}}};
    Json body;
    if (!request.body.isEmpty()) {
        // Parsed without exceptions; an empty body stays null.
        body = Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
        if (body.is_discarded()) return {400, Json{{"error", "malformed JSON"}}};
    }
    const QByteArray& method = request.method;
    const QByteArray& path = request.path;
    if (method == "POST" && path == "/v1/installations/challenge") {
        const QByteArray id = randomToken();
        // Each challenge keeps the difficulty in force when it was issued, so a later change
        // applies only to new challenges.
        _challenges.insert(id, _difficulty);
        return {200, Json{{"challenge_id", id.toStdString()}, {"difficulty", _difficulty}}};
    }
    if (method == "POST" && path == "/v1/sessions") {
        const Json& id = body.is_object() ? body.value("challenge_id", Json()) : Json();
        const Json& nonce = body.is_object() ? body.value("nonce", Json()) : Json();
        // The nonce must be an unsigned JSON integer; a negative or fractional number gets a 400.
        if (!id.is_string() || !nonce.is_number_unsigned())
            return {400, Json{{"error", "challenge_id and an integer nonce are required"}}};
        const QByteArray challenge = QByteArray::fromStdString(id.get<std::string>());
        if (!_challenges.contains(challenge) ||
            !proofHolds(challenge, nonce.get<std::uint64_t>(), _challenges.value(challenge)))
            return {401, Json{{"error", "proof rejected"}}};
        _challenges.remove(challenge); // single use
        // A proof that holds creates a new installation with a random id.
        return _issueSession(randomToken());
    }
    if (method == "POST" && path == "/v1/sessions/renew") {
        const Json& refresh = body.is_object() ? body.value("refresh_token", Json()) : Json();
        // Renewal finds the session by its refresh token, removes it and issues a new pair for the
        // same installation, so each refresh token works only once.
        for (auto it = _sessions.begin(); it != _sessions.end(); ++it) {
            if (refresh.is_string() && it->refreshToken == refresh.get<std::string>().c_str()) {
                const QByteArray installation = it->installation;
                _sessions.erase(it);
                return _issueSession(installation);
            }
        }
        return {401, Json{{"error", "unknown refresh token"}}};
    }
    QByteArray token;
    const Session* session = _authorised(request, &token);
    if (!session) return {401, Json{{"error", "session required"}}};
    if (method == "GET" && path == "/v1/endpoints")
        return {200, Json{{"source", "operational"}, {"endpoints", catalog()}}};
    if (method == "POST" && path == "/v1/peers") return _registerPeer(session->installation, body);
    if (method == "DELETE" && path.startsWith("/v1/peers/")) {
        // The endpoint id is the rest of the path after "/v1/peers/", percent-decoded. An unknown
        // id still gets a 204.
        _removePeers(session->installation, QByteArray::fromPercentEncoding(path.mid(10)));
        return {204, Json(), true};
    }
    if (method == "DELETE" && path == "/v1/session") {
        // Ends only the session whose access token made this request.
        _sessions.remove(token);
        return {204, Json(), true};
    }
    if (method == "DELETE" && path == "/v1/installation") {
        const QByteArray installation = session->installation;
        _removePeers(installation, std::nullopt);
        for (auto it = _sessions.begin(); it != _sessions.end();)
            it = it->installation == installation ? _sessions.erase(it) : std::next(it);
        return {200, Json{{"accepted", true}, {"cleanup_pending", _cleanupPending}}};
    }
    return {404, Json{{"error", "not found"}}};
}

} // namespace vell::devcp
