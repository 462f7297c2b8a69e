#include "route_watch_windows.h"

#include "power_broadcast.h"
#include "route_watch.h"
#include "sleep_watch.h"
#include "under_wine.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <windows.h>

using namespace vell;
using namespace vell::test;

namespace {

TEST(SleepWatchWindows, TheResumeBroadcastIsTold) {
    SleepWatch watch;
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    for (const WPARAM other : {WPARAM{PBT_APMSUSPEND}, WPARAM{PBT_APMPOWERSTATUSCHANGE}})
        broadcastPower(other);
    EXPECT_FALSE(resumed.wait(300));
    broadcastPower(PBT_APMRESUMEAUTOMATIC);
    ASSERT_TRUE(resumed.wait(5000));
    EXPECT_EQ(resumed.count(), 1);

    // Each watch has its own window; one gone leaves the other told.
    { SleepWatch other; }
    broadcastPower(PBT_APMRESUMEAUTOMATIC);
    ASSERT_TRUE(resumed.wait(5000));
    EXPECT_EQ(resumed.count(), 2);
}

MIB_IPFORWARD_ROW2 routeTo(UINT8 prefixLength, ADDRESS_FAMILY family) {
    MIB_IPFORWARD_ROW2 row{};
    row.DestinationPrefix.PrefixLength = prefixLength;
    row.DestinationPrefix.Prefix.si_family = family;
    return row;
}

// Default routes of both families count, whatever happened to them; other routes and the
// notice sent at registration do not.
TEST(RouteWatchWindows, DefaultRouteNoticesOnly) {
    const MIB_IPFORWARD_ROW2 default4 = routeTo(0, AF_INET);
    const MIB_IPFORWARD_ROW2 default6 = routeTo(0, AF_INET6);
    const MIB_IPFORWARD_ROW2 subnet = routeTo(24, AF_INET);
    struct Case {
        const MIB_IPFORWARD_ROW2* row;
        MIB_NOTIFICATION_TYPE type;
        bool matters;
    };
    const Case cases[] = {
        {&default4, MibAddInstance, true},
        {&default4, MibDeleteInstance, true},
        {&default6, MibParameterNotification, true},
        {&subnet, MibAddInstance, false},
        {&default4, MibInitialNotification, false},
        {nullptr, MibInitialNotification, false},
        {nullptr, MibAddInstance, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.row ? int(c.row->DestinationPrefix.PrefixLength) : -1) << " " << c.type);
        EXPECT_EQ(routeNoticeMatters(c.row, c.type), c.matters);
    }
    EXPECT_TRUE(interfaceNoticeMatters(MibParameterNotification));
    EXPECT_TRUE(interfaceNoticeMatters(MibDeleteInstance));
    EXPECT_FALSE(interfaceNoticeMatters(MibInitialNotification));
}

// A default route added through the IP Helper is told. Wine neither adds routes nor sends the
// IP Helper's change notices, so this runs on Windows only (as an administrator).
TEST(RouteWatchWindows, AnAddedDefaultRouteIsTold) {
    RouteWatch watch;
    QSignalSpy changed(&watch, &RouteWatch::changed);
    if (test::underWine())
        GTEST_SKIP() << "Wine's NotifyRouteChange2 and NotifyIpInterfaceChange are stubs";
    MIB_IPFORWARD_ROW2 route = routeTo(0, AF_INET);
    route.InterfaceIndex = 1; // loopback
    route.Metric = 9999;
    route.NextHop.si_family = AF_INET;
    if (CreateIpForwardEntry2(&route) != NO_ERROR) GTEST_SKIP() << "needs an administrator";
    EXPECT_TRUE(changed.wait(5000));
    DeleteIpForwardEntry2(&route);
}

} // namespace
