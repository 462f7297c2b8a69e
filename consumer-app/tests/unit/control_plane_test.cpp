/*
 * Tests the control-plane client against the development control plane, which runs in the same
 * process over TLS on loopback. The fixture builds the client lazily, so a test can seed the saved
 * record or drop the client first. `fetch` drives a whole catalog request through
 * ApiEndpointRepository, enrolling first when no session is saved. Faults set on the service per
 * path let each test check one failure's message: a status, a body, a delay, or a closed or
 * stalled connection. The test then confirms that nothing more than expected reached the service
 * or the credential store.
 */
#include "api/control_plane.h"
#include "api/endpoint_repository.h"
#include "dev_control_plane.h"
#include "errors.h"
#include "memory_credential_store.h"
#include "run_task.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace vell;
using devcp::DevControlPlane;
using devcp::Fault;

namespace {

const QString kToken = "test-pilot-token-0123456789abcdefghijkl";

// Runs body and returns the text of an E it throws, or "no failure" when it returns normally;
// exceptions of other types propagate and fail the test.
template <class E> QString failureOf(auto&& body) {
    try {
        body();
    } catch (const E& error) {
        return error.text();
    }
    return "no failure";
}

// The development control plane in this process, over real TLS on loopback, trusted through
// its own fresh CA only.
class ControlPlaneTest : public ::testing::Test {
protected:
    // Difficulty 8 keeps enrolment quick. Both time limits are 1.5 seconds, so the time-out tests
    // can exceed them with delays of a few seconds.
    void SetUp() override {
        ASSERT_TRUE(_service.listen());
        _service.setDifficulty(8);
        _settings.pilotAccessToken = kToken;
        _settings.caCertificates = QList<QSslCertificate>{_service.caCertificate()};
        _settings.limits = {std::chrono::milliseconds(1500), std::chrono::milliseconds(1500)};
    }

    // Built on first use, and again after each `_client.reset()`, so a test can change
    // `_store.saved` before a new client reads it.
    ControlPlaneClient& client() {
        if (!_client)
            _client =
                std::make_unique<ControlPlaneClient>(QUrl(_service.baseUrl()), _store, _settings);
        return *_client;
    }
    // Each fetch uses a fresh repository; the session lives in the client, so repeated fetches
    // share it.
    QList<Endpoint> fetch() { return test::run(ApiEndpointRepository(client()).fetch()); }
    QString apiFailure() {
        return failureOf<ApiException>([this] { fetch(); });
    }

    DevControlPlane _service{kToken.toUtf8()};
    test::MemoryCredentialStore _store;
    ControlPlaneSettings _settings;
    std::unique_ptr<ControlPlaneClient> _client;
};

} // namespace

TEST(ControlPlaneConstruction, ChecksAddressAndToken) {
    test::MemoryCredentialStore store;
    // Constructs a client with the given address and token and returns the text its constructor
    // raises, or "no failure".
    auto failure = [&](const char* url, QString token) {
        ControlPlaneSettings settings;
        settings.pilotAccessToken = std::move(token);
        return failureOf<ApiException>(
            [&] { ControlPlaneClient client(QUrl(url), store, settings); });
    };
    // The address must be HTTPS and carry no query, fragment or user info, even empty ones such as
    // a bare "?" or "#".
    EXPECT_EQ(failure("http://127.0.0.1:8443", kToken), "The control plane requires HTTPS");
    EXPECT_EQ(failure("https://127.0.0.1:8443/?", kToken), "Invalid API address");
    EXPECT_EQ(failure("https://127.0.0.1:8443/#", kToken), "Invalid API address");
    EXPECT_EQ(failure("https://user@127.0.0.1:8443", kToken), "Invalid API address");
    // The token must be 32 to 128 characters. A length of 31 or 129, a plus, a slash or a line
    // break at either end fails; underscores and hyphens pass.
    EXPECT_EQ(failure("https://127.0.0.1", QString(31, 'a')), "Invalid pilot invitation");
    EXPECT_EQ(failure("https://127.0.0.1", QString(31, 'a') + "+"), "Invalid pilot invitation");
    EXPECT_EQ(failure("https://127.0.0.1", QString(31, 'a') + "/"), "Invalid pilot invitation");
    EXPECT_EQ(failure("https://127.0.0.1", QString(129, 'a')), "Invalid pilot invitation");
    EXPECT_EQ(failure("https://127.0.0.1", QString(32, 'a') + "\n"), "Invalid pilot invitation");
    EXPECT_EQ(failure("https://127.0.0.1", "\n" + QString(32, 'a')), "Invalid pilot invitation");
    EXPECT_EQ(failure("https://127.0.0.1", QString(32, '_')), "no failure");
    EXPECT_EQ(failure("https://127.0.0.1", QString(128, '-')), "no failure");
    ControlPlaneSettings settings;
    settings.pilotAccessToken = kToken;
    // The origin is lowercased and loses its path and the default port 443; a non-default port is
    // kept, and so is the bracketed IPv6 form.
    EXPECT_EQ(ControlPlaneClient(QUrl("https://Example.org:443/api"), store, settings).origin(),
              "https://example.org");
    EXPECT_EQ(ControlPlaneClient(QUrl("https://[::1]:8443"), store, settings).origin(),
              "https://[::1]:8443");
}

TEST(ProofOfWork, SmallestCounterForAnyThreadCount) {
    struct Case {
        int difficulty;
        qint64 counter;
    };
    // Each difficulty has one expected smallest counter for challenge "abc", and both one and four
    // threads must return it, so a parallel search may not report a later solution first.
    for (const Case& c : {Case{8, 181}, Case{12, 4959}, Case{16, 22421}})
        for (unsigned threads : {1U, 4U})
            EXPECT_EQ(ControlPlaneClient::solveProof(
                          Json{{"challenge_id", "abc"}, {"difficulty", c.difficulty}}, threads),
                      c.counter);
    // Difficulties 7 and 25 are refused as unsupported, and a difficulty of 8.0 fails the type
    // check even though its value is 8.
    EXPECT_EQ(
        failureOf<FormatError>([] {
            ControlPlaneClient::solveProof(Json{{"challenge_id", "abc"}, {"difficulty", 7}}, 1);
        }),
        "Unsupported enrollment difficulty");
    EXPECT_EQ(
        failureOf<FormatError>([] {
            ControlPlaneClient::solveProof(Json{{"challenge_id", "abc"}, {"difficulty", 25}}, 1);
        }),
        "Unsupported enrollment difficulty");
    EXPECT_THROW(
        ControlPlaneClient::solveProof(Json{{"challenge_id", "abc"}, {"difficulty", 8.0}}, 1),
        TypeError);
}

// A first fetch makes exactly three requests, in order: challenge, session creation, then the
// catalog.
TEST_F(ControlPlaneTest, FirstRequestEnrolsThenCallsWithHeadersInOrder) {
    const QList<Endpoint> endpoints = fetch();
    ASSERT_EQ(endpoints.size(), 8);
    EXPECT_EQ(endpoints.first().id, "vpn-gaming-sg");
    const auto& requests = _service.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].path, "/v1/installations/challenge");
    EXPECT_EQ(requests[1].path, "/v1/sessions");
    EXPECT_EQ(requests[2].path, "/v1/endpoints");
    // The session creation body carries the proof's nonce as an integer.
    const Json creation = json::parse(requests[1].body);
    EXPECT_TRUE(creation["nonce"].is_number_integer());
    // Only these three headers are collected, so their relative order is checked whatever other
    // headers the network layer adds.
    QList<QByteArray> names;
    for (const auto& [name, value] : requests[2].headers)
        if (name == "Content-Type" || name == "X-VellVPN-Pilot-Access" || name == "Authorization")
            names.append(name);
    EXPECT_EQ(names,
              (QList<QByteArray>{"Content-Type", "X-VellVPN-Pilot-Access", "Authorization"}));
    EXPECT_EQ(requests[2].header("Content-Type"), "application/json");
    // The challenge is sent before any session exists, so it carries no Authorization header.
    EXPECT_TRUE(requests[0].header("Authorization").isEmpty());
    // The saved record names the service's base URL as its origin and holds the same access token
    // the client keeps in memory.
    const Json saved = json::parse(_store.saved->toUtf8());
    EXPECT_EQ(json::toQString(saved["api_origin"]), _service.baseUrl());
    EXPECT_EQ(saved["access_token"], client().session()->at("access_token"));
}

// All three fetches are created before any is run, so they wait on one shared enrolment: one
// challenge, one session and three catalog requests.
TEST_F(ControlPlaneTest, ConcurrentRequestsShareOneEnrolment) {
    ApiEndpointRepository repository(client());
    auto a = repository.fetch();
    auto b = repository.fetch();
    auto c = repository.fetch();
    test::run(std::move(a));
    test::run(std::move(b));
    test::run(std::move(c));
    EXPECT_EQ(_service.count("POST", "/v1/installations/challenge"), 1);
    EXPECT_EQ(_service.count("POST", "/v1/sessions"), 1);
    EXPECT_EQ(_service.count("GET", "/v1/endpoints"), 3);
    fetch();
    // Equal records show the later fetch rewrote the same session rather than enrolling anew.
    ASSERT_EQ(_store.writes.size(), 2); // one shared step, then one more: both written
    EXPECT_EQ(_store.writes[0], _store.writes[1]);
}

TEST_F(ControlPlaneTest, StatusesBecomeMessagesWithoutRepeats) {
    fetch();
    const QString record = *_store.saved;
    struct Case {
        int status;
        const char* message;
    };
    // Each status maps to its own message; 500 and 302 share one text that names the code.
    for (const Case& c :
         {Case{401, "Device session expired or was revoked. Reopen connection settings."},
          Case{429, "Too many requests. Please try again shortly."},
          Case{503, "This location is not ready. Choose another or try again later."},
          Case{500, "The service could not complete this request (500)."},
          Case{302, "The service could not complete this request (302)."}}) {
        Fault fault;
        fault.status = c.status;
        // The Location header points to another port. A single recorded request shows the redirect
        // is not followed and the request is not retried.
        fault.location = "https://127.0.0.1:1/v1/endpoints";
        _service.setFault("/v1/endpoints", fault);
        _service.clearRequests();
        EXPECT_EQ(apiFailure(), c.message);
        EXPECT_EQ(_service.count("GET", "/v1/endpoints"), 1) << c.status;
        EXPECT_EQ(_service.requests().size(), 1);
    }
    // None of these failures changes the saved session record.
    EXPECT_EQ(*_store.saved, record);
}

TEST_F(ControlPlaneTest, BodyLimitsAndFormats) {
    fetch();
    auto withBody = [this](Fault fault) { _service.setFault("/v1/endpoints", fault); };
    // The body limit is 1,048,576 bytes. A body of exactly that size is read whole, then fails as
    // not being an object; one byte more, or a body that never ends, is refused as too large.
    Fault exact;
    exact.bodySize = 1'048'576;
    withBody(exact);
    EXPECT_EQ(apiFailure(), "The service returned an invalid response."); // parsed: a JSON text
    Fault over;
    over.bodySize = 1'048'577;
    withBody(over);
    EXPECT_EQ(apiFailure(), "The service response was too large.");
    Fault endless;
    endless.endless = true;
    withBody(endless);
    EXPECT_EQ(apiFailure(), "The service response was too large.");
    // An array and null are valid JSON but not objects, so each is an invalid response.
    for (const char* body : {"[1,2]", "null"}) {
        Fault fault;
        fault.body = body;
        withBody(fault);
        EXPECT_EQ(apiFailure(), "The service returned an invalid response.") << body;
    }
    // A string holding a byte that is not valid UTF-8, and a document cut off mid-value, fail as
    // FormatError instead of an API failure.
    for (const QByteArray& body :
         {QByteArray("{\"source\":\"\xff\"}"), QByteArray("{\"source\":")}) {
        Fault fault;
        fault.body = body;
        withBody(fault);
        EXPECT_THROW(fetch(), FormatError);
    }
    // A body sent in delayed chunks is still read whole when its total time stays within the
    // limit.
    Fault slowChunks;
    slowChunks.body = R"({"source":"operational","endpoints":[]})";
    slowChunks.chunkDelayMs = 20;
    withBody(slowChunks);
    EXPECT_TRUE(fetch().isEmpty());
}

TEST_F(ControlPlaneTest, TimeLimitsForHeadersAndBody) {
    fetch();
    // Headers arriving at three seconds miss the 1.5-second header limit.
    Fault lateHeaders;
    lateHeaders.headerDelayMs = 3000;
    _service.setFault("/v1/endpoints", lateHeaders);
    EXPECT_THROW(fetch(), TimeoutError);
    Fault slowBody;
    slowBody.body = R"({"source":"operational","endpoints":[]})";
    slowBody.chunkDelayMs = 400; // five chunks: longer than the body limit in total
    _service.setFault("/v1/endpoints", slowBody);
    EXPECT_THROW(fetch(), TimeoutError);
}

// A connection closed before any answer makes the network layer send the request again by
// itself unless prevented: the service must receive one copy, and the request fails.
TEST_F(ControlPlaneTest, ARequestWhoseConnectionClosesUnansweredReachesTheServiceOnce) {
    struct Case {
        QByteArray method;
        QByteArray path;
        std::function<void()> call;
    };
    // The cases cover POST, GET and DELETE, and both enrolment and plain calls.
    const QList<Case> cases{
        {"POST", "/v1/installations/challenge", [this] { fetch(); }},
        {"POST", "/v1/peers", [this] { test::run(client().registerPeer("vpn-gaming-sg", "pub")); }},
        {"GET", "/v1/endpoints", [this] { fetch(); }},
        {"DELETE", "/v1/peers/vpn-gaming-sg",
         [this] { test::run(client().revoke("vpn-gaming-sg")); }},
    };
    for (const Case& c : cases) {
        Fault closed;
        closed.closeWithoutAnswer = true;
        closed.once = true;
        _service.setFault(c.path, closed);
        _service.clearRequests();
        // A TransportError and a count of one show that the network layer's automatic resend was
        // prevented.
        EXPECT_THROW(c.call(), TransportError) << c.path.constData();
        EXPECT_EQ(_service.count(c.method, c.path), 1) << c.path.constData();
        c.call(); // the fault was one-shot: the next call is answered
    }
    // The peer added by the repeated registration is removed by the repeated revoke, so none
    // remains.
    EXPECT_TRUE(_service.peers().isEmpty());
}

// A connection that the service holds open without answering costs one request its time-out and
// is closed then; a request in flight beside it gets its answer, and the next requests reach the
// service on fresh connections. Held after the request, it is the registration's own connection.
// Held before the TLS handshake, it is a pooled connection that the network layer counts as about
// to be ready: the registration leaves on the connection opened for the later catalog request,
// which is then the request left waiting.
TEST_F(ControlPlaneTest, AStalledConnectionHoldsUpOnlyItsOwnRequest) {
    struct Case {
        bool beforeHandshake;
        bool registrationTimesOut;
    };
    fetch();
    // With the stall after the request, the registration times out and the catalog is answered.
    // With the stall before the handshake, the roles swap.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.beforeHandshake ? "held before the handshake" : "held after the request");
        if (c.beforeHandshake) {
            _service.stallNextConnection();
        } else {
            Fault stall;
            stall.stall = true;
            stall.once = true;
            _service.setFault("/v1/peers", stall);
        }
        // With the 1.5-second limit, the catalog's one-second delay started a second after the
        // registration ends after the stalled registration has timed out. The catalog can still be
        // answered because its connection is a different one.
        Fault slow;
        slow.headerDelayMs = 1000;
        slow.once = true;
        _service.setFault("/v1/endpoints", slow);
        auto registering = client().registerPeer("vpn-gaming-sg", "pub");
        // The wait lets the registration take a connection before the catalog request is made.
        QTest::qWait(1000);
        auto fetching = client().request("GET", "/v1/endpoints");
        if (c.registrationTimesOut) {
            EXPECT_THROW(test::run(std::move(registering)), TimeoutError);
            EXPECT_TRUE(test::run(std::move(fetching)).contains("endpoints"));
        } else {
            EXPECT_NO_THROW(test::run(std::move(registering)));
            EXPECT_THROW(test::run(std::move(fetching)), TimeoutError);
        }
        // Afterwards, a registration, a revoke and a fetch each reach the service exactly once on
        // working connections.
        _service.clearRequests();
        test::run(client().registerPeer("vpn-gaming-sg", "pub"));
        test::run(client().revoke("vpn-gaming-sg"));
        EXPECT_EQ(fetch().size(), 8);
        EXPECT_EQ(_service.count("POST", "/v1/peers"), 1);
        EXPECT_EQ(_service.count("DELETE", "/v1/peers/vpn-gaming-sg"), 1);
        // The service must close the held connection within five seconds once the client has given
        // up on it.
        EXPECT_TRUE(QTest::qWaitFor([this] { return _service.stalledConnections() == 0; }, 5000))
            << "the stalled connection was not closed";
    }
}

// Ending the service with connections still open (one mid-request, one waiting for a delayed
// answer) closes them without reaching into what the service has already destroyed.
TEST(DevControlPlaneLifetime, EndsWithConnectionsOpen) {
    auto service = std::make_unique<DevControlPlane>(kToken.toUtf8());
    ASSERT_TRUE(service->listen());
    Fault late;
    late.headerDelayMs = 60000;
    service->setFault("/v1/endpoints", late);
    // The first request lacks its closing blank line, so the service is still reading it. The
    // second is complete and waits on the 60-second delay.
    const QList<QByteArray> sent{"GET /v1/endpoints HTTP/1.1\r\nHost: x", // unfinished
                                 "GET /v1/endpoints HTTP/1.1\r\nHost: x\r\n\r\n"};
    std::vector<std::unique_ptr<QSslSocket>> clients;
    for (const QByteArray& request : sent) {
        auto client = std::make_unique<QSslSocket>();
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        client->connectToHostEncrypted(QStringLiteral("127.0.0.1"), service->port());
        // The service answers in this thread: wait with the event loop running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->isEncrypted(); }, 5000));
        client->write(request);
        clients.push_back(std::move(client));
    }
    // Only the complete request is recorded; waiting for it ensures both connections are in those
    // states before the service is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->requests().size() == 1; }, 5000));
    QSignalSpy closed(clients.front().get(), &QSslSocket::disconnected);
    // Destroying the service must disconnect the clients, which the spy on the first socket
    // observes.
    service.reset();
    EXPECT_TRUE(closed.wait(5000));
}

TEST_F(ControlPlaneTest, CatalogSourceAndElements) {
    // Any source other than operational fails, an element that is not an object fails the type
    // check, and an empty list is a valid empty catalog.
    _service.setAnswer("/v1/endpoints", Json{{"source", "staging"}, {"endpoints", Json::array()}});
    EXPECT_EQ(failureOf<FormatError>([this] { fetch(); }), "Unexpected catalog source");
    _service.setAnswer("/v1/endpoints", Json{{"source", "operational"}, {"endpoints", {1}}});
    EXPECT_THROW(fetch(), TypeError);
    _service.setAnswer("/v1/endpoints",
                       Json{{"source", "operational"}, {"endpoints", Json::array()}});
    EXPECT_TRUE(fetch().isEmpty());
}

// An enrolment answer nested far deeper than any of the service's is malformed, and nothing
// of it is kept.
TEST_F(ControlPlaneTest, DeeplyNestedAnswersAreMalformed) {
    // Twenty thousand nested arrays inside an object, once for each enrolment path.
    const QByteArray deep =
        "{\"x\":" + QByteArray("[").repeated(20'000) + QByteArray("]").repeated(20'000) + "}";
    for (const char* path : {"/v1/installations/challenge", "/v1/sessions"}) {
        Fault fault;
        fault.body = deep;
        fault.once = true;
        _service.setFault(path, fault);
        // A fresh client and no saved record force enrolment to run again for each path.
        _client.reset();
        _store.saved.reset();
        EXPECT_THROW(fetch(), FormatError) << path;
        // Nothing from the failed enrolment is saved.
        EXPECT_FALSE(_store.saved) << path;
    }
}

TEST_F(ControlPlaneTest, RenewsOnlyWithinSixtySecondsOfExpiry) {
    // Times are whole seconds: one second may pass between issue and use, so 62 is the
    // shortest lifetime that stays outside the window either way.
    _service.setSessionLifetime(62);
    fetch();
    fetch();
    EXPECT_EQ(_service.count("POST", "/v1/sessions/renew"), 0);
    // A 60-second lifetime starts inside the renewal window, so the second fetch renews and the
    // saved record changes.
    _service.setSessionLifetime(60);
    _store.saved.reset();
    _client.reset();
    fetch();
    const QString before = *_store.saved;
    fetch();
    EXPECT_EQ(_service.count("POST", "/v1/sessions/renew"), 1);
    EXPECT_NE(*_store.saved, before);

    // A refused renewal gives the session-expired message but keeps the last renewed record, both
    // in the store and in the client.
    Fault refused;
    refused.status = 401;
    _service.setFault("/v1/sessions/renew", refused);
    const QString renewed = *_store.saved;
    EXPECT_EQ(apiFailure(), "Device session expired or was revoked. Reopen connection settings.");
    EXPECT_EQ(*_store.saved, renewed);
    EXPECT_EQ(json::dump(*client().session()), renewed.toUtf8());
}

// A saved record for another origin is not used: the client enrols again and saves a record naming
// this service.
TEST_F(ControlPlaneTest, SavedRecordOfAnotherOriginIsReplaced) {
    _store.saved = R"({"access_token":"old","refresh_token":"r","expires_at":9999999999,
                       "api_origin":"https://elsewhere.example"})";
    fetch();
    EXPECT_EQ(_service.count("POST", "/v1/sessions"), 1);
    EXPECT_EQ(json::toQString(json::parse(_store.saved->toUtf8())["api_origin"]),
              _service.baseUrl());
    // A saved record that is not an object fails the type check instead of being replaced.
    _store.saved = "[]";
    _client.reset();
    EXPECT_THROW(fetch(), TypeError);
}

// When saving the new session fails, the request stops before the catalog is asked for.
TEST_F(ControlPlaneTest, StoreFailureFailsTheRequest) {
    _store.failWrites = true;
    EXPECT_THROW(fetch(), StorageError);
    EXPECT_EQ(_service.count("GET", "/v1/endpoints"), 0);
}

TEST_F(ControlPlaneTest, RegisterVerifiesShieldAndRevokeStaysOneSegment) {
    const PeerConfig config = test::run(client().registerPeer("vpn-privacy-ca", "pub"));
    EXPECT_EQ(config.values()["endpoint_id"], "vpn-privacy-ca");
    // Moving the protection's checked_at back by 31 makes the next registration fail its
    // protection check.
    _service.setPeerEditor([](Json& peer) {
        peer["protection"]["checked_at"] = peer["protection"]["checked_at"].get<qint64>() - 31;
    });
    EXPECT_THROW(test::run(client().registerPeer("vpn-privacy-ca", "pub")), ProtectionException);
    // Registering at vpn-privacy-ch gives the not-ready message.
    EXPECT_EQ(failureOf<ApiException>(
                  [this] { test::run(client().registerPeer("vpn-privacy-ch", "pub")); }),
              "This location is not ready. Choose another or try again later.");

    // Revoke percent-encodes the id into a single path segment: the space and slash are escaped,
    // while !*'()~ stay as they are.
    test::run(client().revoke("vpn a/b!*'()~"));
    EXPECT_EQ(_service.requests().last().path, "/v1/peers/vpn%20a%2Fb!*'()~");
    _service.clearRequests();
    // An empty id, "." or ".." cannot stand as a segment of its own, so each is refused before any
    // request is sent.
    for (const char* id : {"", ".", ".."})
        EXPECT_THROW(test::run(client().revoke(id)), FormatError) << id;
    EXPECT_TRUE(_service.requests().isEmpty());
}

// The development service's peer list, which the whole-system tests mirror into a real
// WireGuard server.
TEST_F(ControlPlaneTest, DevelopmentPeerListFollowsRegistrations) {
    QStringList changes;
    _service.setPeerObserver([&](const devcp::PeerChange& change) {
        changes.append(QString::fromStdString((change.added ? "+" : "-") + change.publicKey));
    });
    // Registration answers then carry this tunnel server's address and key.
    _service.setTunnelServer("192.0.2.9:4000", "server-key");
    const PeerConfig config = test::run(client().registerPeer("vpn-privacy-ca", "k1"));
    EXPECT_EQ(config.values()["endpoint"], "192.0.2.9:4000");
    EXPECT_EQ(config.values()["server_public_key"], "server-key");
    test::run(client().registerPeer("vpn-privacy-ca", "k2"));
    test::run(client().registerPeer("vpn-gaming-sg", "k2"));
    test::run(client().revoke("vpn-privacy-ca"));
    test::run(client().revoke("vpn-privacy-ca"));
    EXPECT_EQ(_service.peers(), (QHash<QByteArray, QByteArray>{{"vpn-gaming-sg", "k2"}}));
    test::run(client().deleteInstallation());
    EXPECT_TRUE(_service.peers().isEmpty());
    // Trace: k1 is added, then replaced by k2 at the same location, and k2 is added again at
    // another location. The first revoke removes one k2, the second revoke changes nothing, and
    // deleting the installation removes the last.
    EXPECT_EQ(changes, (QStringList{"+k1", "-k1", "+k2", "+k2", "-k2", "-k2"}));
}

TEST_F(ControlPlaneTest, ResetSession) {
    // With no session, reset succeeds without a request and leaves an empty saved record.
    EXPECT_TRUE(test::run(client().resetSession()));
    EXPECT_TRUE(_service.requests().isEmpty());
    EXPECT_EQ(_store.saved, "");
    fetch();
    EXPECT_TRUE(test::run(client().resetSession()));
    EXPECT_EQ(_service.count("DELETE", "/v1/session"), 1);
    EXPECT_FALSE(client().session().has_value());
    EXPECT_EQ(_store.saved, "");
    fetch(); // enrols anew
    EXPECT_EQ(_service.count("POST", "/v1/sessions"), 2);
    // When the service answers 500, reset reports false, yet the saved record is still cleared.
    Fault down;
    down.status = 500;
    _service.setFault("/v1/session", down);
    EXPECT_FALSE(test::run(client().resetSession()));
    EXPECT_EQ(_store.saved, "");
}

TEST_F(ControlPlaneTest, DeleteInstallation) {
    // With nothing saved, deletion sends no request and reports no pending cleanup.
    EXPECT_FALSE(test::run(client().deleteInstallation()).cleanupPending);
    EXPECT_TRUE(_service.requests().isEmpty());
    fetch();
    const QString saved = *_store.saved;

    // An answer with accepted false fails, and both the saved record and the deletion state are
    // left as before.
    _service.setAnswer("/v1/installation", Json{{"accepted", false}});
    EXPECT_EQ(failureOf<ApiException>([this] { test::run(client().deleteInstallation()); }),
              "The server did not confirm deletion.");
    EXPECT_EQ(*_store.saved, saved);
    EXPECT_FALSE(client().deletionInProgress());

    // A catalog refresh while deletion runs fails at once.
    _service.setAnswer("/v1/installation", Json{{"accepted", true}, {"cleanup_pending", true}});
    Fault slow;
    slow.headerDelayMs = 200;
    _service.setFault("/v1/installation", slow);
    // This deletion is pending while its answer is held for 200 milliseconds.
    auto deletion = client().deleteInstallation();
    _service.clearRequests();
    EXPECT_EQ(apiFailure(), "Installation deletion is in progress.");
    EXPECT_EQ(failureOf<ApiException>([this] { test::run(client().deleteInstallation()); }),
              "Installation deletion is in progress.");
    // Once it finishes, the service's pending cleanup is reported, and the session is dropped both
    // in memory and in the store.
    const InstallationDeletion done = test::run(std::move(deletion));
    EXPECT_TRUE(done.cleanupPending);
    EXPECT_TRUE(done.savedAccessRemoved);
    EXPECT_EQ(_service.count("GET", "/v1/endpoints"), 0);
    EXPECT_EQ(_store.saved, "");
    EXPECT_FALSE(client().session().has_value());

    // Accepted by the service, then the local store refuses: reported, not raised.
    _service.clearFaults();
    fetch();
    _service.clearRequests();
    _store.failWrites = true;
    // savedAccessRemoved is false because the store refused the write, yet the service's deletion
    // went through and the in-memory session is dropped.
    const InstallationDeletion kept = test::run(client().deleteInstallation());
    _store.failWrites = false;
    EXPECT_FALSE(kept.savedAccessRemoved);
    EXPECT_EQ(_service.count("DELETE", "/v1/installation"), 1);
    EXPECT_FALSE(client().session().has_value());
}

TEST_F(ControlPlaneTest, DeletionSendsTheSavedTokenUnrenewed) {
    fetch();
    _client.reset();
    // Rewriting the saved record with an expired token and a new client makes the client read that
    // record afresh.
    Json record = json::parse(_store.saved->toUtf8());
    record["access_token"] = "expired-token";
    record["expires_at"] = 1;
    _store.saved = QString::fromUtf8(json::dump(record));
    _store.writes.clear();
    _service.clearRequests();
    // The expired token is sent as it is, without renewal; the 401 answer writes nothing to the
    // store.
    EXPECT_EQ(failureOf<ApiException>([this] { test::run(client().deleteInstallation()); }),
              "Device session expired or was revoked. Reopen connection settings.");
    ASSERT_EQ(_service.requests().size(), 1);
    EXPECT_EQ(_service.requests().last().header("Authorization"), "Bearer expired-token");
    EXPECT_TRUE(_store.writes.isEmpty());
    // A saved record for another origin is refused before any request reaches the service.
    _store.saved = R"({"access_token":"t","api_origin":"https://elsewhere.example"})";
    EXPECT_EQ(failureOf<ApiException>([this] { test::run(client().deleteInstallation()); }),
              "Saved access belongs to a different service.");
    EXPECT_EQ(_service.requests().size(), 1);
}
