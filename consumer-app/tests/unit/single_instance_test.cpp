#include "single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vell;

namespace {

constexpr std::chrono::milliseconds kLimit{3000};

class SingleInstanceTest : public ::testing::Test {
protected:
    InstancePlace place() const {
        const QString base = _dir.filePath(QStringLiteral("vellvpn-1000"));
        return {base + QStringLiteral(".lock"), base + QStringLiteral(".socket")};
    }
    // Another process of this program claiming the same place (desktop_test_main.cpp).
    std::unique_ptr<QProcess> probe() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELL_INSTANCE_PROBE"),
                           _dir.filePath(QStringLiteral("vellvpn-1000")));
        process->setProcessEnvironment(environment);
        process->start(QCoreApplication::applicationFilePath(), QStringList());
        return process;
    }
    static QString answer(QProcess& process) {
        if (!process.canReadLine() && !process.waitForReadyRead(10000)) return {};
        return QString::fromUtf8(process.readLine().trimmed());
    }

    QTemporaryDir _dir;
};

TEST_F(SingleInstanceTest, ASecondStartAsksTheFirstToShowItself) {
    SingleInstance first(place());
    ASSERT_EQ(first.claim(kLimit), SingleInstance::Claim::first);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(place());
    EXPECT_EQ(second.claim(kLimit), SingleInstance::Claim::handedOver);
    ASSERT_TRUE(shown.wait(5000));

    // Only the exact request counts.
    for (const QByteArray& other : {QByteArray("shoW\n"), QByteArray(1000, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(place().serverName);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(other);
        ASSERT_TRUE(socket.waitForBytesWritten(1000));
    }
    EXPECT_FALSE(shown.wait(300));
    EXPECT_EQ(shown.count(), 1);
}

// Without a usable place the app still starts, unguarded.
TEST_F(SingleInstanceTest, APlaceWithoutAFolderDoesNotStopTheStart) {
    const QString missing = _dir.filePath(QStringLiteral("missing/vellvpn-1000"));
    SingleInstance instance(
        {missing + QStringLiteral(".lock"), missing + QStringLiteral(".socket")});
    EXPECT_EQ(instance.claim(kLimit), SingleInstance::Claim::first);
}

// Two processes: the second hands over and exits; once the first is killed, what it left (the
// lock file and the socket) does not stop the next start from becoming the instance.
TEST_F(SingleInstanceTest, AcrossProcessesAndAfterACrash) {
    const auto first = probe();
    ASSERT_EQ(answer(*first), "first");
    const auto second = probe();
    EXPECT_EQ(answer(*second), "handedOver");
    EXPECT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(answer(*first), "show");

    first->kill();
    first->waitForFinished(5000);
    ASSERT_TRUE(QFile::exists(place().lockFile));
    ASSERT_TRUE(QFile::exists(place().serverName));
    SingleInstance next(place());
    EXPECT_EQ(next.claim(kLimit), SingleInstance::Claim::first);
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    const auto later = probe();
    EXPECT_EQ(answer(*later), "handedOver");
    EXPECT_TRUE(shown.wait(5000));
}

// Started at the same moment, exactly one becomes the instance and the other hands over.
TEST_F(SingleInstanceTest, TwoStartsAtOnceMakeOneInstance) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(place().lockFile);
        const auto a = probe();
        const auto b = probe();
        QStringList roles{answer(*a), answer(*b)};
        roles.sort();
        EXPECT_EQ(roles, (QStringList{"first", "handedOver"}));
        for (QProcess* process : {a.get(), b.get()}) {
            process->closeWriteChannel();
            EXPECT_TRUE(process->waitForFinished(5000));
        }
    }
}

} // namespace
