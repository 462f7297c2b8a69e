// The transport over the Windows helper's launcher, as the app starts it: the helper's own
// test build (the shipped program but for its read of the runtime folder's DACL, which Wine
// derives from Unix modes), installed under Program Files as the broker requires, with the
// helper tests' stand-ins for WireGuard's programs in its tools folder.
#include "errors.h"
#include "run_task.h"
#include "vpn/process_tunnel_transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

namespace vell {
namespace {

QString programFiles() {
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_ProgramFiles, 0, nullptr, &path))) return {};
    const QString folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

class HelperLauncherTest : public testing::Test {
protected:
    void SetUp() override {
        const QString base = programFiles();
        ASSERT_FALSE(base.isEmpty());
        folder = base + "/VellVPN-test-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder));
        helper = folder + "/vellvpn-helper.exe";
        const QDir built(QString::fromUtf8(VELL_WINDOWS_HELPER_DIR));
        ASSERT_TRUE(QFile::copy(built.filePath("helper_under_wine.exe"), helper))
            << VELL_WINDOWS_HELPER_DIR;
        ASSERT_TRUE(QDir().mkpath(folder + "/wireguard"));
        for (const char* tool : {"wireguard.exe", "wg.exe"})
            ASSERT_TRUE(QFile::copy(built.filePath(tool), folder + "/wireguard/" + tool)) << tool;
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    QString folder;
    QString helper;
};

TEST_F(HelperLauncherTest, TheLauncherAndItsBrokerAnswerOverTheTransportUntilItCloses) {
    ProcessTunnelTransport transport(helper);
    const Json hello = test::run(transport.request({{"operation", "hello"}}));
    EXPECT_EQ(hello, Json({{"phase", "disconnected"}}));
    const Json status = test::run(transport.request({{"operation", "status"}}));
    EXPECT_EQ(status, Json({{"phase", "disconnected"}}));
    test::run(transport.close());
    // The session ended: a new request starts a fresh launcher, which answers again.
    EXPECT_EQ(test::run(transport.request({{"operation", "hello"}})),
              Json({{"phase", "disconnected"}}));
    test::run(transport.close());
}

// The app starts the helper as its launcher, with the hidden window a Windows program is asked for.
TEST(HelperLauncherStart, TheHelperStartsHiddenWithTheLaunchersCommandLine) {
    ProcessTunnelTransport transport(
        QDir(QCoreApplication::applicationDirPath()).filePath("standin_launcher.exe"));
    const Json status = test::run(transport.request({{"operation", "hello"}}));
    EXPECT_EQ(status.value("message", ""), "hidden --stdio-launcher");
    test::run(transport.close());
}

TEST(HelperLauncherStart, AMissingHelperFailsTheRequest) {
    ProcessTunnelTransport transport(QStringLiteral("C:/nonexistent/vellvpn-helper.exe"));
    EXPECT_THROW(test::run(transport.request({{"operation", "hello"}})), AppError);
}

} // namespace
} // namespace vell
