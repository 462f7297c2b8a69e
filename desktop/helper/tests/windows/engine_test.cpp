/*
 * Tests the Windows engine, which writes a peer configuration into the install folder's runtime
 * directory and runs it as a demand-start tunnel service, and whose stop removes both. Each
 * WindowsEngine test gets its own installFolder and a testHost for the helper inside it, makes an
 * engine with make, and closes it at the end. Other tests check that only one engine can be open
 * at a time, by opening a second one from another thread or process. The rest show refusals for a
 * host that is not elevated, a helper outside a folder below Program Files, a runtime DACL other
 * than admin-only, and a runtime directory that is a reparse point.
 */
#include "engine_windows.h"
#include "security_windows.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vell {
namespace {

using test::installFolder;
using test::testHost;

// A fresh install folder per test; the tunnel service and the folder go away after it.
class WindowsEngine : public testing::Test {
protected:
    // Declared before host because host is built from folder.helper(), and members are initialised
    // in declaration order.
    installFolder folder;
    testHost host{folder.helper()};

    // A failure is only recorded, so the result may be null; every caller checks it with
    // ASSERT_TRUE.
    std::unique_ptr<engine> make() {
        auto e = newWindowsEngine(host);
        EXPECT_TRUE(e.ok()) << e.err;
        return std::move(e.value);
    }

    // Opens a second engine on a separate thread and returns its error, closing it if it opened so
    // that it does not keep the session. The comment further down names the lock a mutex, and a
    // Windows mutex can be acquired again by the thread that holds it, so the attempt has to come
    // from another thread to meet the lock at all.
    std::string fromAnotherThread() {
        std::string err;
        std::thread([&] {
            auto other = newWindowsEngine(host);
            err = other.err;
            if (other.ok()) other.value->close();
        }).join();
        return err;
    }
};

TEST_F(WindowsEngine, StartInstallsTheDemandStartServiceAndStopRemovesServiceAndFile) {
    auto e = make();
    ASSERT_TRUE(e);
    EXPECT_TRUE(test::exists(folder.runtime()));
    const peerConfig config = test::validConfig();
    ASSERT_EQ(e->start(config), "");

    // The service's command line quotes both the tool path and the configuration path around
    // /tunnelservice. The file holds config.text() byte for byte.
    const auto service = test::tunnelService();
    EXPECT_EQ(service.state, static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(service.startType, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(service.commandLine, L"\"" + folder.tool(L"wireguard") + L"\" /tunnelservice \"" +
                                       folder.config() + L"\"");
    EXPECT_EQ(test::readBytes(folder.config()), config.text());

    EXPECT_EQ(e->stop(), "");
    EXPECT_FALSE(test::tunnelService().exists);
    EXPECT_FALSE(test::exists(folder.config()));
    e->close();
}

TEST_F(WindowsEngine, HandshakeReadsTheStatusToolThroughItsExactCommand) {
    auto e = make();
    ASSERT_TRUE(e);
    // The status tool's answer here is a key, a tab and a number, and handshake returns that
    // number. Once the answer file is deleted, handshake reports missingPeer.
    test::writeBytes(joinPath(folder.tools(), L"wg-output.txt"),
                     "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=\t1765800000\n");
    auto hs = e->handshake();
    ASSERT_TRUE(hs.ok()) << hs.err;
    EXPECT_EQ(hs.value, 1765800000);
    DeleteFileW(joinPath(folder.tools(), L"wg-output.txt").c_str());
    EXPECT_EQ(e->handshake().err, engineErrors::missingPeer);
    e->close();
}

TEST_F(WindowsEngine, StopWithNothingThereSucceedsAndRemovesALeftoverFile) {
    auto e = make();
    ASSERT_TRUE(e);
    // Stopping with no service and no file succeeds. A second stop removes a file left in the
    // runtime folder even though no service exists.
    EXPECT_EQ(e->stop(), "");
    test::writeBytes(folder.config(), "[Interface]\n");
    EXPECT_EQ(e->stop(), "");
    EXPECT_FALSE(test::exists(folder.config()));
    e->close();
}

// The file holds the private key, and a left file makes every later start fail.
TEST_F(WindowsEngine, StopReportsAConfigurationFileItCannotRemove) {
    auto e = make();
    ASSERT_TRUE(e);
    test::writeBytes(folder.config(), "[Interface]\n");
    // A share mode of 0 keeps the file from being deleted while this handle is open. stop must
    // then report an error, and the file is still there after the handle is released.
    ownedHandle locked(
        CreateFileW(folder.config().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);
    EXPECT_NE(e->stop(), "");
    locked.reset();
    EXPECT_TRUE(test::exists(folder.config()));
    e->close();
}

TEST_F(WindowsEngine, ServicesThatAreNotOursAreNeitherStoppedNorDeleted) {
    auto e = make();
    ASSERT_TRUE(e);
    folder.copyIn(L"wireguard.exe", L"other.exe");
    const std::wstring q = L"\"";
    // Each line differs from the engine's own in one part: another program, another configuration
    // file, the switch in other letter case, or an extra argument. Each must give foreignService
    // and leave the service running; the test then removes it itself.
    const std::wstring foreign[] = {
        q + joinPath(folder.path(), L"other.exe") + L"\" /tunnelservice \"" + folder.config() + q,
        q + folder.tool(L"wireguard") + L"\" /tunnelservice \"" +
            joinPath(folder.runtime(), L"Other.conf") + q,
        q + folder.tool(L"wireguard") + L"\" /TunnelService \"" + folder.config() + q,
        q + folder.tool(L"wireguard") + L"\" /tunnelservice \"" + folder.config() + L"\" extra",
    };
    for (const auto& line : foreign) {
        ASSERT_TRUE(test::installService(line)) << line;
        EXPECT_EQ(e->stop(), engineErrors::foreignService) << line;
        EXPECT_EQ(test::tunnelService().state, static_cast<DWORD>(SERVICE_RUNNING)) << line;
        test::removeTunnelService();
    }
    e->close();
}

TEST_F(WindowsEngine, OurServiceIsRecognisedWhateverTheLetterCaseOfItsPaths) {
    auto e = make();
    ASSERT_TRUE(e);
    std::wstring tool = folder.tool(L"wireguard");
    std::wstring file = folder.config();
    // Changing the letter case of both paths in place must not stop the service from being
    // recognised, unlike the case of the switch in the previous test.
    CharUpperW(tool.data());
    CharLowerW(file.data());
    test::writeBytes(folder.config(), "[Interface]\n");
    ASSERT_TRUE(test::installService(L"\"" + tool + L"\" /tunnelservice \"" + file + L"\""));
    EXPECT_EQ(e->stop(), "");
    EXPECT_FALSE(test::tunnelService().exists);
    EXPECT_FALSE(test::exists(folder.config()));
    e->close();
}

TEST_F(WindowsEngine, AnAlreadyStoppedServiceIsDeletedWithoutWaiting) {
    auto e = make();
    ASSERT_TRUE(e);
    ASSERT_EQ(e->start(test::validConfig()), "");
    // The service is already stopped, so stop must delete it in less than serviceStopWait.
    ASSERT_TRUE(test::stopServiceDirectly());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(e->stop(), "");
    EXPECT_LT(std::chrono::steady_clock::now() - began, serviceStopWait);
    EXPECT_FALSE(test::tunnelService().exists);
    e->close();
}

TEST_F(WindowsEngine, AServiceThatDoesNotStopTimesOutAndIsKept) {
    auto e = make();
    ASSERT_TRUE(e);
    ASSERT_EQ(e->start(test::validConfig()), "");
    // With the folder marked "stubborn", stop ends in stopTimeout and keeps both the service and
    // the file.
    folder.mark(L"stubborn");
    EXPECT_EQ(e->stop(), engineErrors::stopTimeout);
    EXPECT_TRUE(test::tunnelService().exists);
    EXPECT_TRUE(test::exists(folder.config()));
    e->close();
}

TEST_F(WindowsEngine, StartOverAnExistingFileFailsAndLeavesItAlone) {
    auto e = make();
    ASSERT_TRUE(e);
    // start must not overwrite a file that is already there, and it installs no service.
    test::writeBytes(folder.config(), "someone else's");
    EXPECT_NE(e->start(test::validConfig()), "");
    EXPECT_EQ(test::readBytes(folder.config()), "someone else's");
    EXPECT_FALSE(test::tunnelService().exists);
    e->close();
}

TEST_F(WindowsEngine, AFailedInstallLeavesTheFileForTheCleanupStop) {
    auto e = make();
    ASSERT_TRUE(e);
    // With "install-fails" marked, start fails but leaves the file, and a later stop removes it.
    folder.mark(L"install-fails");
    EXPECT_NE(e->start(test::validConfig()), "");
    EXPECT_TRUE(test::exists(folder.config()));
    EXPECT_EQ(e->stop(), "");
    EXPECT_FALSE(test::exists(folder.config()));
    e->close();
}

TEST_F(WindowsEngine, ASecondEngineIsBusyUntilTheFirstCloses) {
    auto e = make();
    ASSERT_TRUE(e);
    // While the first engine is open the second is busy. Once it is closed, a new engine opens.
    EXPECT_EQ(fromAnotherThread(), engineErrors::sessionBusy);
    e->close();
    EXPECT_EQ(fromAnotherThread(), "");
}

TEST_F(WindowsEngine, ASecondEngineIsBusyUntilTheHoldingProcessDies) {
    // The child opens an engine and prints "held". After it is killed, the lock it held counts as
    // acquired, so a new engine opens.
    test::child holder(test::testProgram(), {L"--hold-engine", folder.helper()}, true);
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), "held");
    EXPECT_EQ(newWindowsEngine(host).err, engineErrors::sessionBusy);
    TerminateProcess(holder.handle(), 1);
    ASSERT_TRUE(holder.wait(10000));
    // The dead holder abandoned the mutex; abandoned counts as acquired.
    auto e = newWindowsEngine(host);
    ASSERT_TRUE(e.ok()) << e.err;
    e.value->close();
}

TEST_F(WindowsEngine, NotElevatedIsRefused_StandsInForTokenElevationWineAlwaysGrants) {
    // Only the host's elevation flag changes, and the engine must refuse with authorization.
    host.isElevated = false;
    EXPECT_EQ(newWindowsEngine(host).err, engineErrors::authorization);
}

TEST_F(WindowsEngine, AHelperOutsideAFolderBelowProgramFilesIsRefused) {
    const std::wstring programFiles = systemHost().programFiles().value;
    // Both a path outside Program Files and a helper placed directly in Program Files, not in a
    // folder below it, give notInstalled.
    for (const std::wstring& exe : {std::wstring(L"C:\\users\\Public\\vellvpn-helper.exe"),
                                    joinPath(programFiles, L"vellvpn-helper.exe")}) {
        testHost elsewhere(exe);
        EXPECT_EQ(newWindowsEngine(elsewhere).err, engineErrors::notInstalled) << exe;
    }
}

TEST_F(WindowsEngine, ARuntimeDaclOtherThanAdminOnlyIsRefused_StandsInForDaclReadBackWineCannotDo) {
    // Each DACL differs from admin-only, and a failed read of the DACL is refused in the same way.
    const result<std::wstring> dacls[] = {
        {L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", {}},
        {L"D:PAI(A;;FA;;;SY)(A;;FA;;;BA)(A;ID;FA;;;BU)", {}},
        {L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)", {}},
        result<std::wstring>::failure("windows error 5"),
    };
    for (const auto& dacl : dacls) {
        host.dacl = dacl;
        EXPECT_EQ(newWindowsEngine(host).err, engineErrors::unsafeAcl) << dacl.value;
    }
    // Every failure released the mutex.
    host.dacl.reset();
    // After all these refusals another engine still opens, so no refusal kept the session.
    EXPECT_EQ(fromAnotherThread(), "");
}

// The ctest setup step links that folder's "runtime" to another folder on the host side,
// which Wine reports as a reparse point.
TEST(WindowsEngineReparse, ARuntimeDirectoryThatIsAReparsePointIsRefused) {
    // Not a fixture test: it uses a fixed folder whose runtime link is made by the ctest setup
    // step, and the engine must refuse it with unsafePath.
    const std::wstring dir = joinPath(systemHost().programFiles().value, L"vellvpn-reparse-test");
    ASSERT_TRUE(test::exists(joinPath(dir, L"runtime")))
        << "run through ctest: its setup step makes the link";
    testHost host(joinPath(dir, L"vellvpn-helper.exe"));
    EXPECT_EQ(newWindowsEngine(host).err, engineErrors::unsafePath);
}

} // namespace
} // namespace vell
