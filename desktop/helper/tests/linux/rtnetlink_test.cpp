#include "process_linux.h"
#include "rtnetlink_linux.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <net/if.h>

namespace vell {
namespace {

// What the routing netlink questions answer for loopback in a network namespace of its own, as
// its link and its routes in table 51820 change; one bit per answer that was wrong.
int answersInFreshNamespace() {
    if (::unshare(CLONE_NEWNET) != 0) return 0x100;
    const unsigned lo = ::if_nametoindex("lo");
    const auto ip = [](std::vector<std::string> args) {
        return runTool("/usr/sbin/ip", args).ok();
    };
    int wrong = 0;
    const auto expect = [&](const result<bool>& got, bool want, int bit) {
        if (!got.ok() || got.value != want) wrong |= bit;
    };
    expect(linkIsUp(lo), false, 0x1);
    if (!ip({"link", "set", "lo", "up"})) return 0x200;
    expect(linkIsUp(lo), true, 0x2);
    expect(defaultRouteThrough(AF_INET, 51820, lo), false, 0x4);
    if (!ip({"-4", "route", "add", "default", "dev", "lo", "table", "51820"}) ||
        !ip({"-4", "route", "add", "10.0.0.0/8", "dev", "lo", "table", "51821"}) ||
        !ip({"-6", "route", "add", "::/1", "dev", "lo", "table", "51820"}))
        return 0x400;
    expect(defaultRouteThrough(AF_INET, 51820, lo), true, 0x8);
    // Another table, another family, another prefix or another link do not count.
    expect(defaultRouteThrough(AF_INET, 51821, lo), false, 0x10);
    expect(defaultRouteThrough(AF_INET6, 51820, lo), false, 0x20);
    expect(defaultRouteThrough(AF_INET, 51820, lo + 1000), false, 0x40);
    if (!ip({"link", "set", "lo", "down"})) return 0x800;
    // The kernel deletes a link's IPv4 routes when it goes down.
    expect(linkIsUp(lo), false, 0x80);
    expect(defaultRouteThrough(AF_INET, 51820, lo), false, 0x1000);
    // A link that is no more is simply not up.
    expect(linkIsUp(lo + 1000), false, 0x2000);
    return wrong;
}

TEST(LinuxRoutingNetlink, AnswersFollowTheLinkAndItsRoutes) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
    // In a child, so that the test process keeps its namespace.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int wrong = answersInFreshNamespace();
        ::_exit(::write(fds[1], &wrong, sizeof wrong) == sizeof wrong ? 0 : 1);
    }
    ::close(fds[1]);
    int wrong = -1;
    const ssize_t got = ::read(fds[0], &wrong, sizeof wrong);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof wrong));
    EXPECT_EQ(wrong, 0) << "wrong answers, bits 0x" << std::hex << wrong;
}

} // namespace
} // namespace vell
