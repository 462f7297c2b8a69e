// The helper program as the app runs it: real processes, the real "runas" start of the broker,
// the real pipe and peer checks. The copy under test reads the runtime directory's DACL and
// checks device keys through stand-ins (Wine derives DACLs from Unix modes and has no
// curve25519 in CNG).
#include "engine_windows.h"
#include "run_tool_windows.h"
#include "test_support.h"
#include "texts.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

// The answer while no tunnel is up. Tests compare whole lines, so field order and spacing must
// match exactly.
const std::string disconnected = R"({"ok":true,"status":{"phase":"disconnected"}})";
// Written for a command line the helper refuses before any session starts, together with exit
// status 1.
const std::string firstFailure =
    R"({"ok":false,"status":{"phase":"error","message":"VPN authorization was not granted or the helper is unavailable."}})";
// The answer a second launcher gets while another session is running.
const std::string secondFailure =
    R"({"ok":false,"status":{"phase":"error","message":"Another VPN session is active or permissions are unavailable."}})";

class HelperProgram : public testing::Test {
protected:
    test::installFolder folder;

    // Each test gets a fresh install folder holding the Wine build of the helper under the name
    // the real program uses.
    void SetUp() override { folder.copyIn(VELLVPN_HELPER_UNDER_WINE_EXE, L"vellvpn-helper.exe"); }

    // A tunnel left behind by a broker that ended without stopping it.
    void leaveTunnel() {
        // The runtime directory may already exist; the result is not checked.
        CreateDirectoryW(folder.runtime().c_str(), nullptr);
        test::writeBytes(folder.config(), test::validConfig().text());
        // The service is installed through the folder's wireguard tool directly, bypassing the
        // helper, so only the helper's own cleanup can remove it.
        ASSERT_TRUE(
            runTool(folder.tool(L"wireguard"), {L"/installtunnelservice", folder.config()}).ok());
        ASSERT_TRUE(test::tunnelService().exists);
    }

    std::string ask(test::child& launcher, const std::string& line) {
        // One request per line; readLine waits for the broker's answer to come back through the
        // launcher.
        EXPECT_TRUE(launcher.write(line + "\n"));
        return launcher.readLine();
    }
};

TEST_F(HelperProgram, LauncherAndElevatedBrokerAnswerInOrderUntilTheAppClosesInput) {
    test::child launcher(folder.helper(), {L"--stdio-launcher"}, true);
    ASSERT_TRUE(launcher.started());
    EXPECT_EQ(ask(launcher, R"({"operation":"hello"})"), disconnected);
    EXPECT_EQ(ask(launcher, R"({"operation":"status"})"), disconnected);
    // A configuration with too few fields and a request with an unknown field each get their own
    // error line, and the session goes on.
    EXPECT_EQ(
        ask(launcher, R"({"operation":"connect","config":{"mtu":1420}})"),
        R"({"ok":false,"status":{"phase":"error","message":"Invalid tunnel configuration."}})");
    EXPECT_EQ(ask(launcher, R"({"operation":"hello","extra":1})"),
              R"({"ok":false,"status":{"phase":"error","message":"Invalid VPN request."}})");
    EXPECT_EQ(ask(launcher, R"({"operation":"disconnect"})"), disconnected);
    launcher.closeInput();
    // After input closes, nothing more is written, the helper exits 0, and the runtime directory
    // remains.
    EXPECT_EQ(launcher.readAll(), "");
    EXPECT_EQ(launcher.wait(60000), std::optional<DWORD>(0));
    EXPECT_TRUE(test::exists(folder.runtime()));
}

TEST_F(HelperProgram, TheBrokerRemovesALeftoverTunnelBeforeAnswering) {
    leaveTunnel();
    test::child launcher(folder.helper(), {L"--stdio-launcher"}, true);
    EXPECT_EQ(ask(launcher, R"({"operation":"hello"})"), disconnected);
    // By the time the first answer arrives, the leftover service and its configuration file are
    // both gone.
    EXPECT_FALSE(test::tunnelService().exists);
    EXPECT_FALSE(test::exists(folder.config()));
    launcher.closeInput();
    EXPECT_EQ(launcher.wait(60000), std::optional<DWORD>(0));
}

TEST_F(HelperProgram, ASecondSessionWhileOneRunsGetsTheSecondFailureLine) {
    test::child first(folder.helper(), {L"--stdio-launcher"}, true);
    ASSERT_EQ(ask(first, R"({"operation":"hello"})"), disconnected);
    // Started while the first launcher's broker still holds the session.
    test::child second(folder.helper(), {L"--stdio-launcher"}, true);
    EXPECT_EQ(ask(second, R"({"operation":"hello"})"), secondFailure);
    EXPECT_EQ(second.readAll(), "");
    EXPECT_EQ(second.wait(60000), std::optional<DWORD>(0));
    // The first session keeps answering after the second one was refused.
    EXPECT_EQ(ask(first, R"({"operation":"status"})"), disconnected);
    first.closeInput();
    EXPECT_EQ(first.wait(60000), std::optional<DWORD>(0));
}

TEST_F(HelperProgram, CleanupRemovesALeftoverTunnel) {
    leaveTunnel();
    test::child cleanup(folder.helper(), {L"--cleanup"}, true);
    EXPECT_EQ(cleanup.readAll(), "");
    EXPECT_EQ(cleanup.wait(60000), std::optional<DWORD>(0));
    EXPECT_FALSE(test::tunnelService().exists);
    EXPECT_FALSE(test::exists(folder.config()));
}

TEST_F(HelperProgram, CleanupLeavesAForeignServiceAndFails) {
    // A service under the tunnel's name whose configuration lies outside the folder; cleanup must
    // leave it running and exit 1.
    ASSERT_TRUE(test::installService(L"\"" + folder.tool(L"wireguard") +
                                     L"\" /tunnelservice \"C:\\other.conf\""));
    test::child cleanup(folder.helper(), {L"--cleanup"}, true);
    EXPECT_EQ(cleanup.readAll(), "");
    EXPECT_EQ(cleanup.wait(60000), std::optional<DWORD>(1));
    EXPECT_EQ(test::tunnelService().state, static_cast<DWORD>(SERVICE_RUNNING));
}

// The shipped program itself, run from the build folder.
TEST(ShippedHelper, AnyOtherCommandLineGetsTheFirstFailureLineAndStatusOne) {
    // The real build, not the Wine copy used in the fixture tests.
    const std::wstring exe = joinPath(test::testDirectory(), VELLVPN_HELPER_EXE);
    const std::wstring pipe = L"\\\\.\\pipe\\VellVPN-" + std::wstring(48, L'a');
    // Wrong argument counts, an unknown option, a pid beyond 32 bits and a non-local pipe name are
    // all refused the same way.
    const std::vector<std::wstring> lines[] = {
        {},
        {L"--unknown"},
        {L"--stdio-launcher", L"extra"},
        {L"--cleanup", L"extra"},
        {L"--broker", pipe},
        {L"--broker", pipe, L"1", L"extra"},
        {L"--broker", pipe, L"4294967296"},
        {L"--broker", L"\\\\attacker\\pipe\\VellVPN-" + std::wstring(48, L'a'),
         std::to_wstring(GetCurrentProcessId())},
    };
    for (const auto& args : lines) {
        test::child helper(exe, args, true);
        helper.closeInput();
        EXPECT_EQ(helper.readAll(), firstFailure + "\n") << args.size();
        EXPECT_EQ(helper.wait(30000), std::optional<DWORD>(1)) << args.size();
    }
}

TEST(ShippedHelper, CleanupOutsideProgramFilesFailsWithoutOutput) {
    test::child cleanup(joinPath(test::testDirectory(), VELLVPN_HELPER_EXE), {L"--cleanup"}, true);
    EXPECT_EQ(cleanup.readAll(), "");
    EXPECT_EQ(cleanup.wait(30000), std::optional<DWORD>(1));
}

TEST(ShippedHelper, IsAGuiSubsystemProgram) {
    const std::string exe = test::readBytes(joinPath(test::testDirectory(), VELLVPN_HELPER_EXE));
    // The file must be longer than 0x100 bytes so that the 4-byte read at 0x3c lies inside it.
    ASSERT_GT(exe.size(), 0x100u);
    const auto pe =
        static_cast<std::size_t>(*reinterpret_cast<const std::uint32_t*>(exe.data() + 0x3c));
    // PE signature, file header (20 bytes), then the optional header's Subsystem at offset 68.
    ASSERT_EQ(exe.compare(pe, 4, std::string("PE\0\0", 4)), 0);
    const auto subsystem = *reinterpret_cast<const std::uint16_t*>(exe.data() + pe + 4 + 20 + 68);
    // A GUI-subsystem program gets no console window when the app starts it.
    EXPECT_EQ(subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

} // namespace
} // namespace vell
