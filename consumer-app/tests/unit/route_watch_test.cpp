/*
 * Checks that RouteWatch emits changed for default-route and link changes in the main table, and
 * stays quiet for other routes and for default routes in another table. The suite moves the test
 * thread into a fresh network namespace once and builds a veth pair there. Each test is skipped if
 * that setup failed. Each case runs one ip command, waits for the signal or its absence, then
 * clears the spy.
 */
#include "route_watch.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sched.h>

using namespace vell;

namespace {

// Succeeds only if ip finished within five seconds, exited normally and returned zero. A timeout
// or a process that never started counts as failure.
bool ip(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Splits on single spaces, so a command must hold no double spaces or quoting.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(' ');
}

// In a network namespace of the test's own (this thread and the ip commands it starts), with a
// veth pair on a documentation prefix: nothing leaves the namespace.
class RouteWatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The chain stops at the first failing step and leaves _isolated false. The ip processes
        // are started from this thread after unshare, so they run in the new namespace.
        _isolated = ::unshare(CLONE_NEWNET) == 0 && ip(words("link set lo up")) &&
                    ip(words("link add vv0 type veth peer name vv1")) &&
                    ip(words("addr add 192.0.2.1/24 dev vv0")) && ip(words("link set vv1 up")) &&
                    ip(words("link set vv0 up"));
    }
    void SetUp() override {
        if (!_isolated) GTEST_SKIP() << "needs root for a network namespace of its own";
    }

    static inline bool _isolated = false;
};

TEST_F(RouteWatchTest, DefaultRouteAndLinkChangesOnly) {
    RouteWatch watch;
    QSignalSpy changed(&watch, &RouteWatch::changed);
    // The wait and clear drop any signal from the watch starting up, so only the cases' own
    // changes are counted.
    QTest::qWait(200);
    changed.clear();
    struct Case {
        const char* command;
        bool told;
    };
    const Case cases[] = {
        {"route add default via 192.0.2.254", true},
        {"route add 198.51.100.0/24 via 192.0.2.254", false},
        {"route add default via 192.0.2.254 table 51820", false},
        {"-6 route add default dev vv0 table 51820", false},
        {"route del default", true},
        {"-6 route add default dev vv0", true},
        {"link set vv0 down", true},
        {"link set vv0 up", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(ip(words(c.command)));
        if (c.told) {
            EXPECT_TRUE(changed.wait(5000));
        } else {
            // A signal within 300 ms counts as a wrong notification.
            EXPECT_FALSE(changed.wait(300));
        }
        // Further signals that one command may cause are absorbed here, so they are not counted
        // for the next case.
        QTest::qWait(100);
        changed.clear();
    }
}

} // namespace
