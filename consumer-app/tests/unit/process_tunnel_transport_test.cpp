/*
 * Tests ProcessTunnelTransport against a fake helper whose behaviour is set by environment
 * variables read when it starts: the mode, a raw answer, a delay, and a log file where it writes
 * lines such as "start <pid>", "eof <pid>" and "exit <pid>". The transport keeps one helper for a
 * session of requests and answers them in order. It ends the session on any failure, so the next
 * request starts a new helper. Tests check answers, count started helpers from the log and probe
 * with kill whether old helpers were reaped; a message handler collects Qt warnings, and every
 * test must end with none.
 */
#include "errors.h"
#include "run_task.h"
#include "vpn/process_tunnel_transport.h"
#include "vpn/transport_limits.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <string>
#include <vector>

namespace vell {
namespace {

using namespace std::chrono_literals;

const Json kHello = {{"operation", "hello"}};

// A function-local static so that the plain function-pointer handler can reach it.
QStringList& warnings() {
    static QStringList recorded;
    return recorded;
}

void recordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug and info messages are ignored; anything else is recorded and fails TearDown.
    if (type != QtDebugMsg && type != QtInfoMsg) warnings().append(message);
}

// The failure of a task as "Kind: text", or empty when it succeeded.
template <class T> std::string failureOf(QCoro::Task<T> task) {
    try {
        test::run(std::move(task));
        return {};
    } catch (const FormatError& e) {
        return "FormatError: " + e.text().toStdString();
    } catch (const TypeError& e) {
        return "TypeError: " + e.text().toStdString();
    } catch (const StateError& e) {
        return "StateError: " + e.text().toStdString();
    } catch (const TimeoutError& e) {
        return "TimeoutError: " + e.text().toStdString();
    } catch (const TransportError& e) {
        return "TransportError: " + e.text().toStdString();
    }
}

std::string kindOf(const std::string& failure) {
    // "TimeoutError: x" gives "TimeoutError"; an empty string gives an empty kind.
    return failure.substr(0, failure.find(':'));
}

// Gone for good: exited and reaped, not a zombie.
bool reaped(qint64 pid) {
    // Signal 0 only probes; ESRCH means no such process, so a zombie, which still exists, does not
    // count as reaped.
    return kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// The helper's raw answer in the fake's notation: hex bytes, a pause between parts.
QByteArray raw(std::initializer_list<QByteArray> parts) {
    // E.g. raw({"a\r", "\n"}) gives "610d|0a".
    QByteArrayList hex;
    for (const QByteArray& part : parts)
        hex.append(part.toHex());
    return hex.join('|');
}

class ProcessTunnelTransportTest : public ::testing::Test {
protected:
    // "answer" is the default mode, and the log path points into this test's own folder.
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        qputenv("VELL_FAKE_HELPER_LOG", _dir.filePath("log").toLocal8Bit());
        use("answer");
        warnings().clear();
        // The previous handler is kept so TearDown can put it back.
        _previousHandler = qInstallMessageHandler(recordWarnings);
    }

    void TearDown() override {
        qInstallMessageHandler(_previousHandler);
        // Any warning logged during the test fails it, including one about a process destroyed
        // while running.
        EXPECT_EQ(warnings(), QStringList());
        for (const char* name : {"VELL_FAKE_HELPER_LOG", "VELL_FAKE_HELPER_MODE",
                                 "VELL_FAKE_HELPER_RAW", "VELL_FAKE_HELPER_DELAY"})
            qunsetenv(name);
    }

    // Read by the next helper started.
    static void use(const char* mode, const QByteArray& rawAnswer = {}) {
        // Both are set on every call, so a raw answer from an earlier case never carries over.
        qputenv("VELL_FAKE_HELPER_MODE", mode);
        qputenv("VELL_FAKE_HELPER_RAW", rawAnswer);
    }

    QStringList log() const {
        QFile file(_dir.filePath("log"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Each "start <pid>" line is one helper start; sliced(6) drops the "start " prefix.
    std::vector<qint64> started() const {
        std::vector<qint64> pids;
        for (const QString& entry : log())
            if (entry.startsWith(QStringLiteral("start ")))
                pids.push_back(entry.sliced(6).toLongLong());
        return pids;
    }

    void clearLog() { QFile::remove(_dir.filePath("log")); }

    QTemporaryDir _dir;
    QtMessageHandler _previousHandler = nullptr;
};

TEST_F(ProcessTunnelTransportTest, WritesOneRequestAtATimeAndKeepsTheHelperAcrossRequests) {
    // The default program is the helper in the build's helper folder; the test's fake sits there.
    ProcessTunnelTransport transport;
    // Both requests are issued before either is run.
    auto first = transport.request(kHello);
    auto second = transport.request({{"operation", "status"}});

    const Json one = test::run(std::move(first));
    const Json two = test::run(std::move(second));
    // The fake numbers answers within a session and echoes the line it read, so "1" and "2" show
    // that one helper answered both in order.
    EXPECT_EQ(one["message"], "1");
    EXPECT_EQ(one["line"], R"({"operation":"hello"})");
    EXPECT_EQ(two["message"], "2");
    EXPECT_EQ(two["line"], R"({"operation":"status"})");
    // Nothing of the second request had arrived when the first was answered.
    EXPECT_EQ(one["queued"], false);
    EXPECT_EQ(two["queued"], false);
    EXPECT_EQ(started().size(), 1U);
}

TEST_F(ProcessTunnelTransportTest, ReadsAnswersEndedByAnyLineEnding) {
    const QByteArray answer = R"({"ok":true,"status":{"phase":"connecting"}})";
    const struct {
        const char* name;
        QByteArray raw;
    } cases[] = {
        {"line feed", raw({answer + "\n"})},
        {"carriage return and line feed", raw({answer + "\r\n"})},
        {"lone carriage return", raw({answer + "\r"})},
        {"carriage return and line feed in separate writes", raw({answer + "\r", "\n"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        use("raw", c.raw);
        // Named directly by its build-time path instead of the default helper location.
        ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
        // The second answer must not be mistaken for an empty line left by the first.
        auto first = transport.request(kHello);
        auto second = transport.request(kHello);
        // Only the answer's status object is returned, not the whole answer.
        EXPECT_EQ(test::run(std::move(first)), Json({{"phase", "connecting"}}));
        EXPECT_EQ(test::run(std::move(second)), Json({{"phase", "connecting"}}));
        EXPECT_EQ(started().size(), 1U);
    }
}

TEST_F(ProcessTunnelTransportTest, EveryFailureEndsTheSessionBeforeItIsReported) {
    // Any answer whose ok is not exactly true, including the text "true" or a missing ok, gives
    // this same StateError.
    const std::string failed = "StateError: VPN permission or tunnel operation failed";
    const auto withMessage = [](const QByteArray& bytes) {
        return raw({R"({"ok":true,"status":{"phase":"connected","message":")" + bytes + "\"}}\n"});
    };
    const struct {
        const char* name;
        const char* mode;
        QByteArray raw;
        std::string failure; // only the kind is compared when it has no text
    } cases[] = {
        {"no answer in time", "late", {}, "TimeoutError"},
        {"exits without answering", "exit", {}, "StateError: Tunnel helper stopped"},
        {"ok false", "raw",
         raw({R"({"ok":false,"status":{"phase":"error","message":"Unsupported VPN request."}})"
              "\n"}),
         failed},
        {"ok is text", "raw",
         raw({R"({"ok":"true","status":{"phase":"disconnected"}})"
              "\n"}),
         failed},
        {"ok missing", "raw",
         raw({R"({"status":{"phase":"disconnected"}})"
              "\n"}),
         failed},
        {"launcher failure line", "fail-start",
         raw({R"({"ok":false,"status":{"phase":"error","message":"VPN authorization was not )"
              R"(granted or the helper is unavailable."}})"
              "\n"}),
         failed},
        {"not JSON", "raw", raw({"hello\n"}), "FormatError"},
        {"not an object", "raw", raw({"[true]\n"}), "FormatError"},
        {"status not an object", "raw",
         raw({R"({"ok":true,"status":"connected"})"
              "\n"}),
         "TypeError"},
        {"status missing", "raw",
         raw({R"({"ok":true})"
              "\n"}),
         "TypeError"},
        {"lone continuation byte", "raw", withMessage("\x80"), "FormatError"},
        {"overlong encoding", "raw", withMessage("\xC0\xAF"), "FormatError"},
        {"encoded surrogate", "raw", withMessage("\xED\xA0\x80"), "FormatError"},
        {"beyond U+10FFFF", "raw", withMessage("\xF4\x90\x80\x80"), "FormatError"},
        {"truncated sequence", "raw", withMessage("\xE2\x82"), "FormatError"},
        {"endless line", "endless", {}, "FormatError"},
    };
    // The 1500 ms delay is three times the 500 ms response limit given to each transport below.
    qputenv("VELL_FAKE_HELPER_DELAY", "1500");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        use(c.mode, c.raw);
        ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER), 500ms);
        const std::string failure = failureOf(transport.request(kHello));
        // Expectations without a colon name only the kind, because their texts are not fixed here.
        if (c.failure.find(':') == std::string::npos)
            EXPECT_EQ(kindOf(failure), c.failure) << failure;
        else
            EXPECT_EQ(failure, c.failure);

        // A fresh helper answers the next request; nothing of the old session reaches it.
        use("answer");
        // The next request must start a second helper, whose numbering begins again at 1.
        const Json next = test::run(transport.request(kHello));
        EXPECT_EQ(next["message"], "1");
        const std::vector<qint64> pids = started();
        ASSERT_EQ(pids.size(), 2U);
        // The first helper was reaped, not left as a zombie.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reaped(pids[0]); }, 10'000));
    }
}

TEST_F(ProcessTunnelTransportTest, AHelperThatEndedBetweenRequestsFailsTheNextOne) {
    use("once");
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
    EXPECT_EQ(test::run(transport.request(kHello))["message"], "1");
    const qint64 pid = started().at(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reaped(pid); }, 10'000));

    // Its output has ended: the request is answered by that end, not by a write error.
    EXPECT_EQ(failureOf(transport.request(kHello)), "StateError: Tunnel helper stopped");
    use("answer");
    EXPECT_EQ(test::run(transport.request(kHello))["message"], "1");
    EXPECT_EQ(started().size(), 2U);
}

TEST_F(ProcessTunnelTransportTest, RequestTextIsLimitedTo16000Utf8Bytes) {
    const auto padded = [](qsizetype bytes) {
        Json message = {{"operation", "hello"}, {"pad", ""}};
        // room is what the pad must add; an odd room, e.g. 7, gives three two-byte characters plus
        // one 'a'.
        const qsizetype room = bytes - json::dump(message).size();
        // Two bytes per character, so that counting characters would let it through.
        QString pad(room / 2, QChar(0xE9));
        if (room % 2) pad += u'a';
        message["pad"] = pad.toStdString();
        EXPECT_EQ(json::dump(message).size(), bytes);
        return message;
    };
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
    // Refused before any helper starts: a new helper would raise an elevation prompt for nothing.
    EXPECT_EQ(failureOf(transport.request(padded(16'001))),
              "FormatError: Tunnel configuration is too large");
    // The log is empty, so no helper was started.
    EXPECT_TRUE(started().empty());

    const Json largest = test::run(transport.request(padded(16'000)));
    // The helper received all 16,000 bytes as one line.
    EXPECT_EQ(largest["line"].get<std::string>().size(), 16'000U);

    // Refusing a request ends the running session too, which is why the next hello starts a second
    // helper that answers "1".
    EXPECT_EQ(failureOf(transport.request(padded(16'001))),
              "FormatError: Tunnel configuration is too large");
    EXPECT_EQ(test::run(transport.request(kHello))["message"], "1");
    EXPECT_EQ(started().size(), 2U);
}

TEST_F(ProcessTunnelTransportTest, DiscardsWhatTheHelperWritesToStandardError) {
    use("flood-stderr");
    // In this mode the fake writes a flood to standard error; the answer must still arrive within
    // the 30 s limit.
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER), 30s);
    EXPECT_EQ(test::run(transport.request(kHello))["message"], "1");
}

TEST_F(ProcessTunnelTransportTest, AHelperThatCannotStartFailsEachRequest) {
    // Both requests fail with TransportError; the first failure does not change how later ones
    // fail.
    ProcessTunnelTransport transport(_dir.filePath("missing-helper"));
    EXPECT_EQ(kindOf(failureOf(transport.request(kHello))), "TransportError");
    EXPECT_EQ(kindOf(failureOf(transport.request(kHello))), "TransportError");
}

TEST_F(ProcessTunnelTransportTest, CloseLetsQueuedRequestsFinishThenEndsTheHelper) {
    use("late");
    // The 200 ms delay stays within the default response limit, so both answers are still due when
    // close is called.
    qputenv("VELL_FAKE_HELPER_DELAY", "200");
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
    auto first = transport.request(kHello);
    auto second = transport.request({{"operation", "disconnect"}});
    test::run(transport.close());
    // close finishes only after both queued requests are done.
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(test::run(std::move(first))["message"], "1");
    EXPECT_EQ(test::run(std::move(second))["message"], "2");

    // Its input closed, the helper sees the end and exits, and is reaped.
    const qint64 pid = started().at(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reaped(pid); }, 10'000));
    // The log shows the helper saw the end of its input, so close ended it by closing that input.
    EXPECT_TRUE(log().contains(QStringLiteral("eof %1").arg(pid)));

    // The next request starts a new session.
    use("answer");
    EXPECT_EQ(test::run(transport.request(kHello))["message"], "1");
    EXPECT_EQ(started().size(), 2U);
}

// The broker of a closed session still holds the machine's broker lock while it stops its
// tunnel; a new helper started before it is gone would be refused.
TEST_F(ProcessTunnelTransportTest, ANewSessionStartsOnlyAfterTheHelperBeforeItHasExited) {
    use("slow-exit");
    qputenv("VELL_FAKE_HELPER_DELAY", "500");
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
    test::run(transport.request(kHello));
    test::run(transport.close());
    use("answer");
    EXPECT_EQ(test::run(transport.request(kHello))["message"], "1");
    const std::vector<qint64> pids = started();
    ASSERT_EQ(pids.size(), 2U);
    // The exact order: the second start is logged only after the first helper's exit.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("start %1").arg(pids[0]),
                                  QStringLiteral("eof %1").arg(pids[0]),
                                  QStringLiteral("exit %1").arg(pids[0]),
                                  QStringLiteral("start %1").arg(pids[1])}));
}

TEST_F(ProcessTunnelTransportTest, AHelperThatDoesNotEndIsStoppedAfterTheGracePeriod) {
    use("linger");
    // The third argument is the grace period after close before the helper is stopped.
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER),
                                     transport_limits::kResponseLimit, 300ms);
    test::run(transport.request(kHello));
    test::run(transport.close());
    const qint64 pid = started().at(0);
    // It ignores both the end of its input and the request to terminate.
    QTest::qWait(200);
    EXPECT_FALSE(reaped(pid));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reaped(pid); }, 10'000));
}

TEST_F(ProcessTunnelTransportTest, DestroyingTheTransportReapsAHelperThatDoesNotEnd) {
    use("linger");
    {
        ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
        // The helper is still running when the transport goes out of scope.
        test::run(transport.request(kHello));
    }
    // Reaped by the destruction itself, with no warning of a process destroyed while running.
    EXPECT_TRUE(reaped(started().at(0)));
}

} // namespace
} // namespace vell
