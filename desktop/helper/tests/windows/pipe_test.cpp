/*
 * Exercises the named pipe between the unelevated launcher and the elevated broker it starts. The
 * launcher makes a random pipe name and starts the broker through a brokerStarter with "--broker
 * NAME PID". It waits for a client, checks that the client is the started broker and then relays
 * bytes between its input and the pipe. The broker checks its arguments, that its launcher runs
 * the same helper, and that the pipe is served by that launcher. fakeStarter records what would be
 * launched and lets each test choose the broker process, and inputPipe plays the launcher's
 * standard input.
 */
#include "pipe_windows.h"
#include "platform_windows.h"
#include "security_windows.h"
#include "termination_windows.h"
#include "test_support.h"
#include "text_windows.h"
#include "transport_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

namespace vell {
namespace {

std::wstring fakeTool() {
    return joinPath(test::testDirectory(), L"fake_tool.exe");
}
std::wstring someValidName() {
    // Correct in form but never listened on, so Broker tests can get past the name check and fail
    // on a later one.
    return std::wstring(pipePrefix) + std::wstring(48, L'a');
}

// The pipe name from the broker arguments "--broker NAME PID".
std::wstring nameIn(const std::wstring& parameters) {
    // Works because the name holds no space: in "--broker NAME 42" the first space ends "--broker"
    // and the last one comes before the pid, so the text between them is NAME.
    const auto first = parameters.find(L' ');
    const auto last = parameters.rfind(L' ');
    return parameters.substr(first + 1, last - first - 1);
}

ownedHandle duplicate(HANDLE h) {
    // The test::child keeps its own handle, so the starter returns a separate duplicate and each
    // side holds a handle of its own; if duplication fails, copy stays null.
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return ownedHandle(copy);
}

class fakeStarter final : public brokerStarter {
public:
    // Called on every start with the parameters; each test must set it before runLauncher runs,
    // because calling an empty std::function throws std::bad_function_call.
    std::function<result<ownedHandle>(const std::wstring&)> onStart;
    std::wstring executable;
    std::wstring parameters;

    result<ownedHandle> start(const std::wstring& exe, const std::wstring& params) override {
        // Recorded before onStart runs, so tests can check what would have been launched even when
        // the start fails.
        executable = exe;
        parameters = params;
        return onStart(params);
    }
};

// The launcher's standard input as the real program has it: a pipe the test writes into.
struct inputPipe {
    std::shared_ptr<handleStream> reader;
    ownedHandle readEnd;
    ownedHandle writeEnd;

    inputPipe() {
        HANDLE r = nullptr, w = nullptr;
        // The reader wraps the read end as the launcher's input; resetting writeEnd later is what
        // gives that reader end of input.
        CreatePipe(&r, &w, nullptr, 0);
        readEnd.reset(r);
        writeEnd.reset(w);
        reader = std::make_shared<handleStream>(r);
    }
    void write(const std::string& bytes) {
        DWORD wrote = 0;
        // Bytes written before runLauncher starts wait in the pipe until the relay reads them.
        WriteFile(writeEnd.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    }
};

TEST(PipeName, IsTheFixedPrefixAnd48FreshLowercaseHexDigits) {
    // Two calls must give different names, and a name must also pass validPipeName, the same check
    // the broker applies to its argument.
    auto a = randomPipeName();
    auto b = randomPipeName();
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_TRUE(validPipeName(a.value));
    EXPECT_EQ(a.value.size(), std::wstring_view(pipePrefix).size() + 48);
    EXPECT_NE(a.value, b.value);
}

TEST(PipeName, TheBrokerAcceptsNothingButOurLocalPipeForm) {
    const std::wstring hex(48, L'0');
    // Each row breaks one rule of the accepted form: a remote server instead of ".", 47 or 49
    // digits, uppercase hex, another prefix, a backslash among the digits, forward slashes, or
    // empty.
    const std::wstring refused[] = {
        L"\\\\attacker\\pipe\\VellVPN-" + hex,
        L"\\\\.\\pipe\\VellVPN-" + std::wstring(47, L'0'),
        L"\\\\.\\pipe\\VellVPN-" + std::wstring(49, L'0'),
        L"\\\\.\\pipe\\VellVPN-" + std::wstring(48, L'A'),
        L"\\\\.\\pipe\\Other-" + hex + L"xx",
        L"\\\\.\\pipe\\VellVPN-" + std::wstring(46, L'0') + L"\\x",
        L"//./pipe/VellVPN-" + hex,
        L"",
    };
    for (const auto& name : refused)
        EXPECT_FALSE(validPipeName(name)) << name;
    // Only the local pipe prefix followed by exactly 48 lowercase hex digits is accepted.
    EXPECT_TRUE(
        validPipeName(L"\\\\.\\pipe\\VellVPN-0123456789abcdef0123456789abcdef0123456789abcdef"));
}

TEST(PipeSecurity, GrantsSystemAdministratorsAndTheLaunchersUserOnly) {
    // "P" protects the DACL so no inherited entries are added. Generic all is granted to
    // LocalSystem, the Administrators group and the given user SID, in that order.
    EXPECT_EQ(pipeSddl(L"S-1-5-21-1-2-3-1001"),
              L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;S-1-5-21-1-2-3-1001)");
    auto sid = currentUserSid();
    ASSERT_TRUE(sid.ok()) << sid.err;
    // rfind from position 0 can only match at the start, so this checks that the SID string begins
    // with "S-1-".
    EXPECT_EQ(sid.value.rfind(L"S-1-", 0), 0u);
    EXPECT_TRUE(securityDescriptor::fromSddl(pipeSddl(sid.value)).ok());
}

TEST(PipeListener, ANameAlreadyServedCannotBeListenedOnAgain_UntestedUnderWine) {
    if (test::underWine())
        GTEST_SKIP()
            << "Wine does not enforce FILE_FLAG_FIRST_PIPE_INSTANCE; runs on real Windows only";
    const std::wstring name = randomPipeName().value;
    const std::wstring sddl = pipeSddl(currentUserSid().value);
    // first stays alive through the second create, so the name is still being served when the
    // second create is refused.
    auto first = pipeListener::create(name, sddl);
    ASSERT_TRUE(first.ok()) << first.err;
    EXPECT_FALSE(pipeListener::create(name, sddl).ok());
}

TEST(PipeConnection, CloseFromAnotherThreadFailsABlockedRead) {
    const std::wstring name = randomPipeName().value;
    auto listener = pipeListener::create(name, pipeSddl(currentUserSid().value));
    ASSERT_TRUE(listener.ok());
    auto client = openPipe(name);
    ASSERT_TRUE(client.ok()) << client.err;
    // accept is bounded, so a client that never arrives fails the test instead of hanging it.
    auto server = listener.value->accept(std::chrono::seconds(5));
    ASSERT_TRUE(server.ok()) << server.err;
    // The client never writes, so this read should block on its own thread; the 300 ms check
    // confirms it had not returned before close.
    auto blocked = std::async(std::launch::async, [&] {
        char c;
        return server.value->reader().read(&c, 1);
    });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // close from this thread must end the pending read with an error instead of leaving it
    // waiting.
    server.value->close();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(blocked.get().ok());
    // After close, the peer lookup must report unavailable.
    EXPECT_EQ(pipePeer(*server.value, GetNamedPipeClientProcessId, GetCurrentProcessId()),
              pipeErrors::unavailable);
}

TEST(Launcher, ADeclinedElevationPromptFails_StandsInForUacWhichWineNeverShows) {
    fakeStarter starter;
    // The starter fails as a declined prompt would, and runLauncher must return that same error
    // unchanged.
    starter.onStart = [](const std::wstring&) {
        return result<ownedHandle>::failure(windowsError(ERROR_CANCELLED));
    };
    test::collectingWriter output;
    inputPipe input;
    EXPECT_EQ(runLauncher(systemHost(), starter, input.reader, output),
              windowsError(ERROR_CANCELLED));
    // Even though the start failed, the launcher asked to run its own executable with a valid pipe
    // name and its own process id.
    EXPECT_EQ(starter.executable, systemHost().ownExecutable().value);
    EXPECT_EQ(starter.parameters, L"--broker " + nameIn(starter.parameters) + L" " +
                                      std::to_wstring(GetCurrentProcessId()));
    EXPECT_TRUE(validPipeName(nameIn(starter.parameters)));
    // No byte reaches the output when no broker started.
    EXPECT_EQ(output.bytes(), "");
}

TEST(Launcher, ABrokerThatNeverConnectsTimesOut) {
    // A real process that sleeps for a minute and never opens the pipe, so only the accept wait
    // can end the run.
    test::child idle(fakeTool(), {L"sleep", L"60000"});
    fakeStarter starter;
    starter.onStart = [&](const std::wstring&) {
        return result<ownedHandle>{duplicate(idle.handle()), {}};
    };
    test::collectingWriter output;
    inputPipe input;
    launcherWaits waits;
    // Shorter than launcherWaits' default, so the test finishes quickly; the result must be
    // acceptTimeout, not a hang.
    waits.accept = std::chrono::milliseconds(1500);
    EXPECT_EQ(runLauncher(systemHost(), starter, input.reader, output, waits),
              pipeErrors::acceptTimeout);
}

TEST(Launcher, AClientThatIsNotTheStartedBrokerIsRefusedBeforeAnyByteIsRelayed) {
    test::child broker(fakeTool(), {L"sleep", L"60000"});
    fakeStarter starter;
    std::unique_ptr<pipeConnection> stranger;
    std::thread strangerThread;
    starter.onStart = [&](const std::wstring& params) {
        // A thread of this test process opens the pipe instead of the started child, so the
        // client's process id is not the broker's and the launcher must refuse it.
        strangerThread = std::thread([&, name = nameIn(params)] {
            auto c = openPipe(name);
            if (c.ok()) stranger = std::move(c.value);
        });
        return result<ownedHandle>{duplicate(broker.handle()), {}};
    };
    test::collectingWriter output;
    inputPipe input;
    // A request already waits on input, so a relay that started before the identity check would
    // have forwarded it.
    input.write("{\"operation\":\"hello\"}\n");
    EXPECT_EQ(runLauncher(systemHost(), starter, input.reader, output),
              pipeErrors::identityMismatch);
    strangerThread.join();
    ASSERT_TRUE(stranger);
    char c;
    // The stranger reads zero bytes, meaning end of stream: the launcher dropped the connection
    // without writing anything.
    EXPECT_EQ(stranger->reader().read(&c, 1).value, 0u);
    EXPECT_EQ(output.bytes(), "");
}

TEST(Launcher, RelaysBothWaysUntilItsInputEnds) {
    std::unique_ptr<test::child> broker;
    fakeStarter starter;
    starter.onStart = [&](const std::wstring& params) {
        // The broker is the tool in echo-pipe mode on the launcher's pipe; the launcher identifies
        // it by the process id behind the handle the starter returns.
        broker = std::make_unique<test::child>(
            fakeTool(), std::vector<std::wstring>{L"echo-pipe", nameIn(params)});
        return result<ownedHandle>{duplicate(broker->handle()), {}};
    };
    test::collectingWriter output;
    inputPipe input;
    // runLauncher blocks until its input ends, so it runs on another thread while the test writes
    // and waits for output.
    auto relay = std::async(std::launch::async, [&] {
        return runLauncher(systemHost(), starter, input.reader, output);
    });
    // The CRLF line shows the relay passes bytes exactly as they are.
    const std::string lines = "{\"operation\":\"hello\"}\n{\"operation\":\"status\"}\r\n";
    input.write(lines);
    EXPECT_TRUE(output.waitFor(lines, 20000));
    // Closing the only write end gives the launcher end of input. That must end the relay with an
    // empty error and let the broker exit.
    input.writeEnd.reset();
    ASSERT_EQ(relay.wait_for(std::chrono::seconds(40)), std::future_status::ready);
    EXPECT_EQ(relay.get(), "");
    EXPECT_EQ(output.bytes(), lines);
    EXPECT_TRUE(broker->wait(10000));
}

TEST(Launcher, EndsWhenTheBrokerEndsFirst) {
    std::unique_ptr<test::child> broker;
    fakeStarter starter;
    starter.onStart = [&](const std::wstring& params) {
        // echo-once answers one line and exits; the launcher must then return even though its
        // input is still open.
        broker = std::make_unique<test::child>(
            fakeTool(), std::vector<std::wstring>{L"echo-once", nameIn(params)});
        return result<ownedHandle>{duplicate(broker->handle()), {}};
    };
    test::collectingWriter output;
    inputPipe input;
    input.write("one\n");
    EXPECT_EQ(runLauncher(systemHost(), starter, input.reader, output), "");
    EXPECT_EQ(output.bytes(), "one\n");
}

TEST(Broker, RefusesABadLauncherIdOrPipeNameBeforeOpeningAnything) {
    const std::string self = std::to_string(GetCurrentProcessId());
    const std::string name = narrow(someValidName()).value;
    // Process ids that are not plain decimal within 32 bits (letters, empty, signed, 2^32,
    // trailing space), and pipe names outside the local form; each must fail as invalidBroker.
    const std::pair<std::string, std::string> refused[] = {
        {name, "abc"},
        {name, ""},
        {name, "-1"},
        {name, "+1"},
        {name, "4294967296"},
        {name, self + " "},
        {"\\\\attacker\\pipe\\VellVPN-" + std::string(48, 'a'), self},
        {"\\\\.\\pipe\\VellVPN-" + std::string(48, 'A'), self},
        {"\\\\.\\pipe\\VellVPN-short", self},
    };
    for (const auto& [pipe, pid] : refused)
        EXPECT_EQ(openBroker(systemHost(), pipe, pid).err, invalidBroker) << pipe << " " << pid;
}

TEST(Broker, RefusesALauncherRunningAnotherProgram) {
    // A live process running another executable: sameHelper names the mismatch, while openBroker
    // reports only invalidBroker.
    test::child other(fakeTool(), {L"sleep", L"60000"});
    EXPECT_EQ(sameHelper(systemHost(), other.pid()), pipeErrors::helperMismatch);
    EXPECT_EQ(
        openBroker(systemHost(), narrow(someValidName()).value, std::to_string(other.pid())).err,
        invalidBroker);
}

TEST(Broker, SameHelperIgnoresLetterCaseOfTheImagePath) {
    // testHost is given this program's path in capitals; the running image path keeps its real
    // case, and the two must still match.
    std::wstring upper = test::testProgram();
    CharUpperW(upper.data());
    test::testHost host(upper);
    EXPECT_EQ(sameHelper(host, GetCurrentProcessId()), "");
}

TEST(Broker, RefusesToRunUnelevated_StandsInForTokenElevationWineAlwaysGrants) {
    test::child launcher(test::testProgram(), {L"--idle"});
    test::testHost host(test::testProgram());
    // Everything else is valid, so the refusal comes from the elevation check alone.
    host.isElevated = false;
    EXPECT_EQ(openBroker(host, narrow(someValidName()).value, std::to_string(launcher.pid())).err,
              invalidBroker);
}

TEST(Broker, RefusesAPipeServedByAnotherProcessThanItsLauncher) {
    test::child launcher(test::testProgram(), {L"--idle"});
    const std::wstring name = randomPipeName().value;
    // This test process serves the pipe, not the launcher child whose id is passed, so the
    // server-side identity check must fail.
    auto impostor = pipeListener::create(name, pipeSddl(currentUserSid().value));
    ASSERT_TRUE(impostor.ok());
    EXPECT_EQ(openBroker(systemHost(), narrow(name).value, std::to_string(launcher.pid())).err,
              pipeErrors::identityMismatch);
}

TEST(Broker, ConnectsToItsLauncherAndTalks) {
    const std::wstring name = randomPipeName().value;
    // The child serves the pipe only after it starts up, so the broker retries up to 100 times, 50
    // ms apart, for about five seconds.
    test::child launcher(test::testProgram(), {L"--serve-pipe", name});
    std::unique_ptr<connection> c;
    for (int i = 0; i < 100 && !c; ++i) {
        auto opened = openBroker(systemHost(), narrow(name).value, std::to_string(launcher.pid()));
        if (opened.ok())
            c = std::move(opened.value);
        else
            Sleep(50);
    }
    ASSERT_TRUE(c);
    ASSERT_EQ(c->writer().write("ping\n"), "");
    char buffer[16];
    auto got = c->reader().read(buffer, sizeof buffer);
    ASSERT_TRUE(got.ok()) << got.err;
    EXPECT_EQ(std::string(buffer, got.value), "ping\n");
    c->close();
    // Closing the broker's side lets the serving child finish and exit with status 0.
    EXPECT_EQ(launcher.wait(10000), std::optional<DWORD>(0));
}

// Console control events never reach a GUI-subsystem process here; they are untested under Wine.
TEST(Termination, TheEndOfTheSessionClosesTheBrokersConnection) {
    const std::wstring name = randomPipeName().value;
    auto listener = pipeListener::create(name, pipeSddl(currentUserSid().value));
    ASSERT_TRUE(listener.ok());
    auto client = openPipe(name);
    ASSERT_TRUE(client.ok());
    // The hidden window searched for below is the one watchTermination sets up, found by polling
    // for up to about five seconds.
    watchTermination(*client.value);
    HWND window = nullptr;
    for (int i = 0; i < 100 && !window; ++i) {
        window = FindWindowW(sessionWindowClass, nullptr);
        if (!window) Sleep(50);
    }
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsWindowVisible(window));
    // The window must agree to end the session; only WM_ENDSESSION afterwards closes the
    // connection.
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    auto blocked = std::async(std::launch::async, [&] {
        char c;
        return client.value->reader().read(&c, 1);
    });
    // Posted so this thread does not wait on the window's thread; the read already pending must
    // then fail.
    PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(blocked.get().ok());
}

} // namespace
} // namespace vell
