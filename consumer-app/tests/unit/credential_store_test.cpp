/*
 * Tests PlatformCredentialStore and MethodChannel against a FakeSecureHost registered on a
 * MethodChannelRegistry under the store's channel name. The fake records each method with its
 * arguments, answers readSession with its stored value, keeps the value entry of writeSession and
 * throws StorageError for any other method. The cases check the shape of those calls, the type
 * check on a read result and the errors raised once no handler is registered.
 */
#include "errors.h"
#include "security/credential_store.h"

#include "run_task.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace vell;

namespace {

// A host that keeps the session text as the native side would.
class FakeSecureHost {
public:
    // The handler captures this, so the host must outlive every call made through the registry.
    explicit FakeSecureHost(MethodChannelRegistry& registry) {
        registry.setHandler(
            PlatformCredentialStore::kChannelName,
            [this](const QString& method, const QVariant& arguments) -> QCoro::Task<QVariant> {
                calls.append({method, arguments});
                if (method == "readSession") co_return stored;
                if (method == "writeSession") {
                    stored = arguments.toMap().value("value");
                    co_return QVariant();
                }
                throw StorageError("not implemented");
            });
    }
    // Starts invalid, so the first read finds nothing stored.
    QVariant stored;
    QList<QPair<QString, QVariant>> calls;
};

} // namespace

TEST(PlatformCredentialStore, ReadsAndWritesThroughTheSecureChannel) {
    MethodChannelRegistry registry;
    FakeSecureHost host(registry);
    PlatformCredentialStore store(MethodChannel(PlatformCredentialStore::kChannelName, registry));

    // An invalid stored value reads as an empty optional, while the empty string written later
    // reads back as present, empty text.
    EXPECT_FALSE(test::run(store.read()).has_value());
    test::run(store.write("{\"access_token\":\"a\"}"));
    EXPECT_EQ(test::run(store.read()), "{\"access_token\":\"a\"}");
    test::run(store.write(""));
    EXPECT_EQ(test::run(store.read()), "");

    // Five calls in order: read, write, read, write, read; index 3 is the second write, which
    // carries the empty value.
    ASSERT_EQ(host.calls.size(), 5);
    EXPECT_EQ(host.calls[0].first, "readSession");
    // readSession is sent with no arguments.
    EXPECT_FALSE(host.calls[0].second.isValid());
    EXPECT_EQ(host.calls[3].first, "writeSession");
    EXPECT_EQ(host.calls[3].second.toMap(), (QVariantMap{{"value", QString("")}}));
}

TEST(PlatformCredentialStore, NonTextAnswerIsATypeFailure) {
    MethodChannelRegistry registry;
    FakeSecureHost host(registry);
    host.stored = 42;
    PlatformCredentialStore store(MethodChannel(PlatformCredentialStore::kChannelName, registry));
    // A stored integer is not text, so read throws TypeError rather than converting it.
    EXPECT_THROW(test::run(store.read()), TypeError);
}

TEST(PlatformCredentialStore, WithoutANativeHandlerCallsFailClearly) {
    PlatformCredentialStore store; // the desktop build registers nothing on the shared registry
    try {
        test::run(store.read());
        FAIL() << "read succeeded without a host";
    } catch (const StorageError& error) {
        // The message names both the method and the channel.
        EXPECT_EQ(error.text(),
                  "No implementation found for method readSession on channel com.vellvpn/secure");
    }
    EXPECT_THROW(test::run(store.write("x")), StorageError);
}

TEST(MethodChannel, NativeErrorsReachTheCaller) {
    MethodChannelRegistry registry;
    FakeSecureHost host(registry);
    MethodChannel channel(PlatformCredentialStore::kChannelName, registry);
    // Both the handler's own exception for an unknown method and the lack of a handler after
    // removal surface as StorageError.
    EXPECT_THROW(test::run(channel.invoke("unknown")), StorageError);
    registry.removeHandler(PlatformCredentialStore::kChannelName);
    EXPECT_THROW(test::run(channel.invoke("readSession")), StorageError);
}
