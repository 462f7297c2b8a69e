/*
 * Checks that SystemDesktopSecrets turns a Secret Service that never replies into a TimeoutError
 * for read, write and remove. Each test starts its own dbus-daemon and points
 * DBUS_SESSION_BUS_ADDRESS at it. On a separate named connection, the test then claims
 * org.freedesktop.secrets with a virtual object that swallows every message. The fixture holds the
 * daemon process, the object and the connection until TearDown disconnects and kills the daemon.
 */
#include "errors.h"
#include "run_task.h"
#include "security/secure_store.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>

using namespace vell;
using namespace std::chrono_literals;

namespace {

// Owns the Secret Service's name and takes every call without ever answering: a keychain that
// hangs.
class SilentService final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true marks each message as handled, so no error reply is sent and callers wait
    // until their own timeout.
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

// A private session bus of this test's own, in which the silent service holds the name before
// anything could start the real one.
class SilentKeychain : public ::testing::Test {
protected:
    void SetUp() override {
        _bus.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
        ASSERT_TRUE(_bus.waitForStarted(5000));
        ASSERT_TRUE(_bus.waitForReadyRead(5000));
        // With --print-address the daemon writes its bus address as the first line of output.
        const QByteArray address = _bus.readLine().trimmed();
        ASSERT_FALSE(address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        _connection = QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                    QStringLiteral("silent-secret-service"));
        ASSERT_TRUE(_connection.isConnected());
        ASSERT_TRUE(_connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        // SubPath lets the object at / receive calls to every object path below it.
        ASSERT_TRUE(_connection.registerVirtualObject(QStringLiteral("/"), &_service,
                                                      QDBusConnection::SubPath));
    }

    void TearDown() override {
        // The connection is closed by the name given to connectToBus, before the daemon is killed.
        QDBusConnection::disconnectFromBus(QStringLiteral("silent-secret-service"));
        _bus.kill();
        _bus.waitForFinished(5000);
    }

    QProcess _bus;
    SilentService _service;
    QDBusConnection _connection{QString()};
};

TEST_F(SilentKeychain, EveryOperationFailsWhenTheStoreDoesNotAnswer) {
    // The 300 ms timeout keeps the three hanging calls short.
    SystemDesktopSecrets secrets(QStringLiteral("VellVPN-silent"), 300ms);
    // Each operation runs on its own and must throw rather than hang or return an empty value.
    EXPECT_THROW(test::run(secrets.read(QStringLiteral("entry"))), TimeoutError);
    EXPECT_THROW(test::run(secrets.write(QStringLiteral("entry"), QStringLiteral("v"))),
                 TimeoutError);
    EXPECT_THROW(test::run(secrets.remove(QStringLiteral("entry"))), TimeoutError);
}

} // namespace
