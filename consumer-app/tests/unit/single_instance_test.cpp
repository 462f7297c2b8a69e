#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vell;

namespace {

constexpr std::chrono::milliseconds kLimit{3000};
constexpr uid_t kNobody = 65534;

// An environment variable set (or unset) for a scope.
class Variable {
public:
    Variable(const char* name, const std::optional<QString>& value)
        : _name(name),
          _saved(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                 : std::nullopt) {
        set(value ? std::optional<QByteArray>(QFile::encodeName(*value)) : std::nullopt);
    }
    ~Variable() { set(_saved); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    void set(const std::optional<QByteArray>& value) const {
        if (value)
            qputenv(_name, *value);
        else
            qunsetenv(_name);
    }
    const char* _name;
    std::optional<QByteArray> _saved;
};

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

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

// A place that cannot hold the lock (no folder, or none at all) refuses the start: a second
// instance would run beside the first.
TEST_F(SingleInstanceTest, APlaceThatCannotHoldTheLockRefusesTheStart) {
    const QString missing = _dir.filePath(QStringLiteral("missing/vellvpn-1000"));
    for (const InstancePlace& unusable :
         {InstancePlace{missing + QStringLiteral(".lock"), missing + QStringLiteral(".socket")},
          InstancePlace{}}) {
        SingleInstance instance(unusable);
        EXPECT_EQ(instance.claim(kLimit), SingleInstance::Claim::unusable)
            << unusable.lockFile.toStdString();
    }
}

// Without XDG_RUNTIME_DIR, and with the runtime folder Qt would use taken by another user, the
// place is a private folder of the app's own in the user's cache folder; such a folder that is
// not the user's alone (a link, a wider mode, another owner) is never used.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderThePlaceIsAPrivateFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give a folder to another user";
    const Variable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const Variable temporary("TMPDIR", _dir.path());
    const Variable cache("XDG_CACHE_HOME", _dir.filePath(QStringLiteral("cache")));
    const QString taken =
        _dir.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(getpwuid(0)->pw_name));
    ASSERT_TRUE(QDir().mkdir(taken));
    ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), kNobody, kNobody), 0);

    const QString folder = _dir.filePath(QStringLiteral("cache/vellvpn-runtime"));
    const InstancePlace place = InstancePlace::forCurrentUser();
    EXPECT_EQ(place.lockFile, folder + QStringLiteral("/vellvpn-0.lock"));
    EXPECT_EQ(place.serverName, folder + QStringLiteral("/vellvpn-0.socket"));
    EXPECT_EQ(modeOf(folder), 0700);
    {
        SingleInstance first(place);
        EXPECT_EQ(first.claim(kLimit), SingleInstance::Claim::first);
        SingleInstance second(InstancePlace::forCurrentUser());
        EXPECT_EQ(second.claim(kLimit), SingleInstance::Claim::handedOver);
    }

    const QByteArray name = QFile::encodeName(folder);
    const QString elsewhere = _dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(
        QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const std::function<void()> prepared[] = {
        [&] { ASSERT_TRUE(QFile::link(elsewhere, folder)); },
        [&] { ASSERT_EQ(::mkdir(name.constData(), 0755), 0); },
        [&] {
            ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
            ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
        },
    };
    for (const auto& prepare : prepared) {
        ASSERT_TRUE(QFile::remove(folder) || QDir(folder).removeRecursively());
        prepare();
        const InstancePlace refused = InstancePlace::forCurrentUser();
        EXPECT_TRUE(refused.lockFile.isEmpty()) << refused.lockFile.toStdString();
        SingleInstance instance(refused);
        EXPECT_EQ(instance.claim(kLimit), SingleInstance::Claim::unusable);
    }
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
