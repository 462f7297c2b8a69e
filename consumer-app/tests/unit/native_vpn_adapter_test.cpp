/*
 * Tests the adapter that turns VPN operations into calls on a named method channel and reads
 * status updates from an event channel. A fake host puts a handler on the method registry: the
 * handler records each call with its arguments, throws for the methods listed in failing, and
 * otherwise answers from a map. The fixture builds the adapter over the same two registries. Each
 * test sets answers, runs an adapter task to completion and checks the recorded calls or the
 * decoded result. Event tests push values into the event registry and wait briefly before checking
 * what listeners received, and a standalone test checks how json::toVariant keeps value types
 * apart.
 */
#include "errors.h"
#include "json_variant.h"
#include "vpn/native_vpn_adapter.h"

#include "peer_fixture.h"
#include "run_task.h"

#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using namespace vell;
using test::failureOf;

namespace {

// Native host code as the mobile builds provide it: answers per method, or a failure.
class FakeVpnHost {
public:
    // The handler is registered under the adapter's method channel name, so every call the adapter
    // makes reaches this lambda.
    explicit FakeVpnHost(MethodChannelRegistry& registry) {
        registry.setHandler(
            NativeVpnAdapter::kMethodChannelName,
            [this](const QString& method, const QVariant& arguments) -> QCoro::Task<QVariant> {
                // Recorded before the failure check, so refused calls still show up in calls.
                calls.append({method, arguments});
                // The error text is compared verbatim by the tests, e.g. "host refused connect".
                if (failing.contains(method)) throw StorageError("host refused " + method);
                // A method with no entry answers an invalid QVariant, which the tests use as a
                // wrong-shaped answer.
                co_return answers.value(method);
            });
    }
    QHash<QString, QVariant> answers;
    QSet<QString> failing;
    // Every call in order, with an invalid QVariant as the arguments when the adapter sent none.
    QList<QPair<QString, QVariant>> calls;
};

// Member order matters: both registries are built before the fake registers its handler and before
// the adapter's channels are bound to them.
struct NativeAdapterTest : ::testing::Test {
    MethodChannelRegistry methods;
    EventChannelRegistry events;
    FakeVpnHost host{methods};
    NativeVpnAdapter adapter{MethodChannel(NativeVpnAdapter::kMethodChannelName, methods),
                             EventChannel(NativeVpnAdapter::kEventChannelName, events)};

    // Delivers an event on the adapter's event channel as the host would; tests call QTest::qWait
    // before checking listeners.
    void push(QVariant event) { events.add(NativeVpnAdapter::kEventChannelName, event); }
};

// Only phase and endpoint id, so handshake_at is absent unless a test inserts it.
QVariantMap statusMap(const QString& phase) {
    return {{"phase", phase}, {"endpoint_id", "vpn-privacy-ca"}};
}

} // namespace

// Each adapter operation calls one host method, once, in call order and with no arguments;
// disconnect, clearCredentials and openVpnSettings have no answer set and their results are not
// checked.
TEST_F(NativeAdapterTest, EachOperationCallsItsMethodWithoutArguments) {
    host.answers = {{"prepare", true},
                    {"getPublicKey", "public"},
                    {"rotateKey", "rotated"},
                    {"getStatus", statusMap("disconnected")}};
    EXPECT_TRUE(test::run(adapter.prepare()));
    EXPECT_EQ(test::run(adapter.publicKey()), "public");
    EXPECT_EQ(test::run(adapter.rotateKey()), "rotated");
    test::run(adapter.disconnect());
    EXPECT_EQ(test::run(adapter.getStatus()).phase, VpnPhase::disconnected);
    test::run(adapter.clearCredentials());
    test::run(adapter.openVpnSettings());
    QStringList names;
    for (const auto& call : host.calls) {
        names.append(call.first);
        // The method name is printed if a call carried arguments.
        EXPECT_FALSE(call.second.isValid()) << call.first.toStdString();
    }
    EXPECT_EQ(names, QStringList({"prepare", "getPublicKey", "rotateKey", "disconnect", "getStatus",
                                  "clearCredentials", "openVpnSettings"}));
}

TEST_F(NativeAdapterTest, AnswersOfTheWrongShape) {
    struct PrepareCase {
        QVariant answer;
        bool granted;
    };
    // No answer, an explicit null and false all mean not granted; only true grants.
    for (const PrepareCase& c :
         {PrepareCase{QVariant(), false}, PrepareCase{QVariant::fromValue(nullptr), false},
          PrepareCase{false, false}, PrepareCase{true, true}}) {
        host.answers["prepare"] = c.answer;
        EXPECT_EQ(test::run(adapter.prepare()), c.granted) << c.answer.typeName();
    }
    // A text answer, even "yes", is refused rather than read as true.
    host.answers["prepare"] = "yes";
    EXPECT_EQ(failureOf(adapter.prepare()), "prepare answered with a non-boolean");

    // No answer is set for getPublicKey, so the invalid QVariant fails the text check.
    EXPECT_EQ(failureOf(adapter.publicKey()), "getPublicKey answered with a non-text");
    host.answers["rotateKey"] = 7;
    EXPECT_EQ(failureOf(adapter.rotateKey()), "rotateKey answered with a non-text");
    // getStatus has no answer yet, so its invalid value is not a map.
    EXPECT_EQ(failureOf(adapter.getStatus()), "getStatus answer is not a map");
    host.answers["getStatus"] = statusMap("tunnelling");
    // An unknown phase name fails with ArgumentError rather than a shape error.
    EXPECT_THROW(test::run(adapter.getStatus()), ArgumentError);

    // Connected without a handshake time stays connected here; the controller judges it.
    host.answers["getStatus"] = statusMap("connected");
    const VpnStatus status = test::run(adapter.getStatus());
    EXPECT_EQ(status.phase, VpnPhase::connected);
    EXPECT_EQ(status.endpointId, "vpn-privacy-ca");
    EXPECT_FALSE(status.handshakeAt.has_value());
}

// Host exceptions reach the caller with their own text; with the handler removed, the channel
// itself fails with a message naming the method and the channel.
TEST_F(NativeAdapterTest, HostFailuresAndAMissingHandlerReachTheCaller) {
    host.failing = {"connect", "disconnect", "getStatus"};
    EXPECT_EQ(failureOf(adapter.connect(PeerConfig(test::peerValues(), test::kPeerNow), false)),
              "host refused connect");
    EXPECT_EQ(failureOf(adapter.disconnect()), "host refused disconnect");
    EXPECT_EQ(failureOf(adapter.getStatus()), "host refused getStatus");
    methods.removeHandler(NativeVpnAdapter::kMethodChannelName);
    EXPECT_EQ(failureOf(adapter.prepare()),
              "No implementation found for method prepare on channel com.vellvpn/vpn");
}

// connect with true as its second argument calls switchEndpoint instead, with exactly the same
// arguments.
TEST_F(NativeAdapterTest, ConnectAndSwitchSendTheWholeConfiguration) {
    Json values = test::peerValues();
    // An extra key checks that every key of the configuration is sent, not a fixed set.
    values["mtu"] = 1280;
    const PeerConfig config(values, test::kPeerNow);
    test::run(adapter.connect(config, false));
    test::run(adapter.connect(config, true));
    ASSERT_EQ(host.calls.size(), 2);
    EXPECT_EQ(host.calls[0].first, "connect");
    EXPECT_EQ(host.calls[1].first, "switchEndpoint");
    EXPECT_EQ(host.calls[1].second, host.calls[0].second);
    const QVariantMap sent = host.calls[0].second.toMap();
    // The key count equals the input's, so nothing is added or dropped.
    EXPECT_EQ(sent.keys().size(), values.size());
    EXPECT_EQ(sent.value("endpoint"), "198.51.100.1:51820");
    EXPECT_EQ(sent.value("allowed_routes"), QVariantList({"0.0.0.0/0", "::/0"}));
    // JSON integers arrive as 64-bit signed values.
    EXPECT_EQ(sent.value("mtu").typeId(), QMetaType::LongLong);
    const QVariantMap protection = sent.value("protection").toMap();
    EXPECT_EQ(protection.value("required").typeId(), QMetaType::Bool);
    EXPECT_EQ(protection.value("checked_at"), QVariant::fromValue(test::kPeerNow));
    EXPECT_FALSE(sent.contains("private_key"));
}

// Each events() call is an independent subscription, so cancelling one leaves the others
// receiving. A listener given onError receives decode failures and stream errors as exceptions;
// one without it skips them.
TEST_F(NativeAdapterTest, EachReadOfEventsIsItsOwnSubscription) {
    QList<VpnStatus> first;
    QList<VpnStatus> second;
    QStringList failures;
    // Rethrows the exception_ptr to reach its AppError text; only AppError is caught.
    auto onError = [&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const AppError& error) {
            failures.append(error.text());
        }
    };
    Subscription a = adapter.events().listen([&](const VpnStatus& s) { first.append(s); }, onError);
    Subscription b = adapter.events().listen([&](const VpnStatus& s) { second.append(s); });
    QVariantMap connected = statusMap("connected");
    // With a handshake time present, the connected status counts as established.
    connected.insert("handshake_at", qint64(1'800'000'000'000));
    push(connected);
    QTest::qWait(1);
    // After cancel, a gets nothing more: first stays at one status while second receives both.
    a.cancel();
    push(statusMap("disconnected"));
    QTest::qWait(1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].isEstablished());
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[1].phase, VpnPhase::disconnected);

    // c reuses first and onError, so first grows only by what c decodes.
    Subscription c = adapter.events().listen([&](const VpnStatus& s) { first.append(s); }, onError);
    // A bare string, an unknown phase, a stream error and then a valid status: the three failures
    // reach onError in order, and the error does not end c, since connecting still arrives.
    push("connected");
    push(statusMap("tunnelling"));
    events.addError(NativeVpnAdapter::kEventChannelName,
                    std::make_exception_ptr(StorageError("host stream failed")));
    push(statusMap("connecting"));
    QTest::qWait(1);
    EXPECT_EQ(failures, QStringList({"status event is not a map", "No enum value with that name",
                                     "host stream failed"}));
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[1].phase, VpnPhase::connecting);
    // second had two; of the four new events only connecting decodes, giving three.
    EXPECT_EQ(second.size(), 3); // a listener without onError skips what it cannot read
}

// Signed, unsigned and floating values stay distinct: -5 becomes qint64, the unsigned maximum
// stays quint64, and 5.0 stays a double rather than becoming an integer.
TEST(ChannelValue, FromJsonKeepsTypesApart) {
    const Json value = Json::parse(R"({"i":-5,"u":18446744073709551615,"big":9223372036854775807,
        "f":5.0,"s":"t","n":null,"b":false,"l":[1,"x"],"m":{"k":[]}})");
    const QVariantMap map = json::toVariant(value).toMap();
    EXPECT_EQ(map.value("i"), QVariant::fromValue(qint64(-5)));
    EXPECT_EQ(map.value("u"), QVariant::fromValue(std::numeric_limits<quint64>::max()));
    EXPECT_EQ(map.value("big"), QVariant::fromValue(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(map.value("f").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("s"), "t");
    EXPECT_TRUE(map.contains("n"));
    // A JSON null is kept as a present key holding a null variant.
    EXPECT_TRUE(map.value("n").isNull());
    EXPECT_EQ(map.value("b").typeId(), QMetaType::Bool);
    EXPECT_EQ(map.value("l"), QVariantList({QVariant::fromValue(qint64(1)), "x"}));
    EXPECT_EQ(map.value("m"), QVariantMap({{"k", QVariantList()}}));
    // Binary JSON values have no variant form and throw TypeError.
    EXPECT_THROW(json::toVariant(Json::binary({1, 2})), TypeError);
}
