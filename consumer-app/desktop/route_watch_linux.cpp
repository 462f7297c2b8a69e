#include "route_watch.h"

#include <QSocketNotifier>

#include <linux/if.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vell {

namespace {

// Netlink's 4-byte alignment of messages and attributes.
constexpr std::size_t aligned(std::size_t size) {
    return (size + 3) & ~std::size_t{3};
}

template <class T> T readAt(const char* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// A default route of the main routing table. The table id is in the header up to 255 and in
// RTA_TABLE beyond; routes of other tables (a tunnel's own policy table) are not the default
// network.
bool isMainDefaultRoute(const char* payload, std::size_t size) {
    if (size < sizeof(rtmsg)) return false;
    const auto route = readAt<rtmsg>(payload);
    if (route.rtm_dst_len != 0) return false;
    std::uint32_t table = route.rtm_table;
    for (std::size_t offset = aligned(sizeof(rtmsg)); offset + sizeof(rtattr) <= size;) {
        const auto attribute = readAt<rtattr>(payload + offset);
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > size - offset) break;
        if (attribute.rta_type == RTA_TABLE &&
            attribute.rta_len >= sizeof(rtattr) + sizeof(std::uint32_t))
            table = readAt<std::uint32_t>(payload + offset + aligned(sizeof(rtattr)));
        offset += aligned(attribute.rta_len);
    }
    return table == RT_TABLE_MAIN;
}

// A link whose up or running state moved, or a link that went away.
bool linkMoved(std::uint16_t type, const char* payload, std::size_t size) {
    if (type == RTM_DELLINK) return true;
    if (size < sizeof(ifinfomsg)) return false;
    const unsigned moving = IFF_UP | IFF_RUNNING | IFF_LOWER_UP;
    return (readAt<ifinfomsg>(payload).ifi_change & moving) != 0;
}

bool matters(std::uint16_t type, const char* payload, std::size_t size) {
    switch (type) {
    case RTM_NEWROUTE:
    case RTM_DELROUTE:
        return isMainDefaultRoute(payload, size);
    case RTM_NEWLINK:
    case RTM_DELLINK:
        return linkMoved(type, payload, size);
    default:
        return false;
    }
}

// Whether any message of one datagram matters.
bool anyMatters(const char* data, std::size_t size) {
    bool found = false;
    for (std::size_t offset = 0; offset + sizeof(nlmsghdr) <= size;) {
        const auto header = readAt<nlmsghdr>(data + offset);
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > size - offset) break;
        const std::size_t payload = aligned(sizeof(nlmsghdr));
        if (header.nlmsg_len >= payload)
            found = found ||
                    matters(header.nlmsg_type, data + offset + payload, header.nlmsg_len - payload);
        offset += aligned(header.nlmsg_len);
    }
    return found;
}

// Reads what has arrived; whether any of it matters. Only the kernel speaks for the routing
// table; another process may send here too.
bool readNews(int socket) {
    std::array<char, 16384> buffer;
    bool news = false;
    while (true) {
        sockaddr_nl sender{};
        socklen_t senderSize = sizeof(sender);
        const ssize_t received = ::recvfrom(socket, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (received < 0) {
            // ENOBUFS: news was lost, so something may have changed.
            if (errno == ENOBUFS) news = true;
            if (errno == EINTR || errno == ENOBUFS) continue;
            break;
        }
        if (senderSize != sizeof(sender) || sender.nl_pid != 0) continue;
        news = anyMatters(buffer.data(), static_cast<std::size_t>(received)) || news;
    }
    return news;
}

} // namespace

struct RouteWatch::Native {
    int socket = -1;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Native() {
        notifier.reset();
        if (socket >= 0) ::close(socket);
    }
};

RouteWatch::RouteWatch(QObject* parent) : QObject(parent), _native(std::make_unique<Native>()) {
    const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket < 0) return;
    _native->socket = socket;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return;
    _native->notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(_native->notifier.get(), &QSocketNotifier::activated, this, [this, socket] {
        if (readNews(socket)) emit changed();
    });
}

RouteWatch::~RouteWatch() = default;

} // namespace vell
