#include "system_color_scheme.h"

#include "private_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace vell;

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The desktop portal's Settings interface as far as the app uses it. Read answers the colour
// scheme as the portal does, a variant inside a variant, or holds the answer back until told.
class FakePortal final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kInterface || message.member() != QLatin1String("Read"))
            return false;
        ++reads;
        message.setDelayedReply(true);
        _pending = message;
        _connection = connection;
        // Answered from the test's thread, like every other message the fake sends.
        if (!holdReads)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { answer(); }, Qt::QueuedConnection);
        return true;
    }

    void answer() {
        if (!_pending) return;
        QDBusMessage reply =
            readAnswer ? _pending->createReply(QVariant::fromValue(
                             QDBusVariant(QVariant::fromValue(QDBusVariant(*readAnswer)))))
                       : _pending->createErrorReply(
                             QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                             QStringLiteral("Requested setting not found"));
        _connection->send(reply);
        _pending.reset();
    }

    std::optional<QVariant> readAnswer;
    bool holdReads = false;
    int reads = 0;

private:
    std::optional<QDBusMessage> _pending;
    std::optional<QDBusConnection> _connection;
};

class SystemColorSchemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _bus = new test::PrivateBus;
        _address = _bus->address();
        ASSERT_FALSE(_address.isEmpty());
        // The app's side reaches the private bus as its session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", _address.toUtf8());
    }

    static void TearDownTestSuite() { delete _bus; }

    void SetUp() override {
        _portal = QDBusConnection::connectToBus(_address, QStringLiteral("fake-portal"));
        ASSERT_TRUE(_portal.isConnected());
        ASSERT_TRUE(_portal.registerVirtualObject(kPath, &_fake));
    }

    void TearDown() override {
        _portal.unregisterService(kService);
        _portal.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    void ownPortalName() { ASSERT_TRUE(_portal.registerService(kService)); }

    void announce(const QString& group, const QString& key, const QVariant& value) {
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(_portal.send(signal));
    }

    // Until the app's side has asked the portal, and the answer has had time to travel back
    // ahead of anything the test sends after it.
    void waitForRead(int reads = 1) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return _fake.reads == reads; }, 5000));
    }

    static inline test::PrivateBus* _bus = nullptr;
    static inline QString _address;
    FakePortal _fake;
    QDBusConnection _portal{QString()};
};

// Also the first use of QDBusVariant in the process: the change signal must arrive all the same.
TEST_F(SystemColorSchemeTest, ReadsThePortalAndFollowsItsChanges) {
    _fake.readAnswer = QVariant::fromValue(1u);
    ownPortalName();
    SystemColorScheme scheme;
    EXPECT_FALSE(scheme.dark());
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(scheme.dark());

    // Other settings are not the colour scheme.
    announce(kNamespace, QStringLiteral("accent-color"), QVariant::fromValue(2u));
    announce(QStringLiteral("org.gnome.desktop.interface"), kKey, QVariant::fromValue(2u));
    announce(kNamespace, kKey, QVariant::fromValue(2u));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(scheme.dark());
    EXPECT_EQ(changed.count(), 2);

    announce(kNamespace, kKey, QVariant::fromValue(1u));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(scheme.dark());
    // No preference, or a value of another type, is light.
    announce(kNamespace, kKey, QVariant::fromValue(0u));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(scheme.dark());
    announce(kNamespace, kKey, QVariant::fromValue(1u));
    ASSERT_TRUE(changed.wait(5000));
    announce(kNamespace, kKey, QVariant::fromValue(QStringLiteral("dark")));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(scheme.dark());
}

TEST_F(SystemColorSchemeTest, LightWhenThePortalHasNoSuchSettingYetFollowsLaterChanges) {
    ownPortalName();
    SystemColorScheme scheme;
    waitForRead();
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    announce(kNamespace, kKey, QVariant::fromValue(1u));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(scheme.dark());
}

TEST_F(SystemColorSchemeTest, AReadAnsweredAfterAChangeIsOlderAndDropped) {
    _fake.readAnswer = QVariant::fromValue(2u);
    _fake.holdReads = true;
    ownPortalName();
    SystemColorScheme scheme;
    waitForRead();
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    announce(kNamespace, kKey, QVariant::fromValue(1u));
    ASSERT_TRUE(changed.wait(5000));
    _fake.answer();
    EXPECT_FALSE(changed.wait(300));
    EXPECT_TRUE(scheme.dark());
}

TEST_F(SystemColorSchemeTest, LightWithoutAPortal) {
    SystemColorScheme scheme;
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    EXPECT_FALSE(changed.wait(300));
    EXPECT_FALSE(scheme.dark());
}

} // namespace
