/*
 * Asks the kernel over rtnetlink, through libmnl, whether an interface is up and whether a table
 * holds a default route through a given interface. Each question builds one request in a stack
 * buffer and hands it to talk. talk opens a fresh socket, sends the request and feeds each answer
 * message to a callback that records what it finds. A receive timeout keeps any single receive
 * from blocking past its limit, and failures come back as netlink error text.
 */
#include "rtnetlink_linux.h"

#include "errno_text.h"

#include <array>
#include <cerrno>
#include <memory>
#include <type_traits>

#include <libmnl/libmnl.h>
#include <linux/if.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace vell {
namespace {

// Each receive reads at most this many bytes of answers into one stack buffer.
constexpr std::size_t answerBuffer = std::size_t{32} * 1024;
constexpr time_t answerLimitSeconds = 2;

struct closeSocket {
    void operator()(mnl_socket* s) const { mnl_socket_close(s); }
};
using netlinkSocket = std::unique_ptr<mnl_socket, closeSocket>;

// Sends one request and feeds every answer message to `each` (false: not an answer of this
// kind) until the kernel's last one. Gives 0 or the errno of the failure, the kernel's own
// error answers included.
template <class Each> int talk(nlmsghdr* request, Each&& each) {
    // A fresh socket for each request; netlinkSocket closes it on every return path.
    netlinkSocket s(mnl_socket_open2(NETLINK_ROUTE, SOCK_CLOEXEC));
    if (!s) return errno;
    // The kernel then filters a dump by the request's attributes (older kernels ignore it).
    int strict = 1;
    mnl_socket_setsockopt(s.get(), NETLINK_GET_STRICT_CHK, &strict, sizeof strict);
    // The monitor asks under the controller's lock: an answer that never came must not hold it.
    const timeval limit{answerLimitSeconds, 0};
    // The limit applies to each receive, not to the whole exchange, so a dump spread over several
    // receives can take longer in all.
    if (::setsockopt(mnl_socket_get_fd(s.get()), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) !=
        0)
        return errno;
    // MNL_SOCKET_AUTOPID lets the kernel choose the port id. mnl_cb_run later checks every answer
    // against that id and sequence 1.
    if (mnl_socket_bind(s.get(), 0, MNL_SOCKET_AUTOPID) < 0) return errno;
    const unsigned portid = mnl_socket_get_portid(s.get());
    request->nlmsg_seq = 1;
    if (mnl_socket_sendto(s.get(), request, request->nlmsg_len) < 0) return errno;
    // Adapts each to libmnl's C callback. A false from each sets EBADMSG and stops the run with
    // MNL_CB_ERROR.
    const auto call = [](const nlmsghdr* m, void* data) {
        if ((*static_cast<std::remove_reference_t<Each>*>(data))(m)) return MNL_CB_OK;
        errno = EBADMSG;
        return MNL_CB_ERROR;
    };
    std::array<char, answerBuffer> buf{};
    for (;;) {
        const ssize_t got = mnl_socket_recvfrom(s.get(), buf.data(), buf.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // mnl_cb_run handles the kernel's control messages itself. A done message or a zero error
        // answer (the acknowledgement) gives MNL_CB_STOP. A non-zero error answer sets errno and
        // gives MNL_CB_ERROR. MNL_CB_OK means more answers are to come.
        const int rc =
            mnl_cb_run(buf.data(), static_cast<std::size_t>(got), 1, portid, call, &each);
        if (rc == MNL_CB_STOP) return 0;
        // EBADMSG stands in when nothing set errno.
        if (rc == MNL_CB_ERROR) return errno != 0 ? errno : EBADMSG;
    }
}

// Puts the code into errno so that errnoText words it under the netlink prefix.
error netlinkError(int code) {
    errno = code;
    return errnoText("netlink");
}

// Attributes gathered from one route message. table starts from the header's field and is replaced
// by RTA_TABLE when that attribute is present.
struct routeSeen {
    std::uint32_t table = 0;
    std::uint32_t oif = 0;
    bool hasDst = false;
};

int routeAttribute(const nlattr* a, void* data) {
    auto& r = *static_cast<routeSeen*>(data);
    // Attribute types beyond what these headers know are skipped. A known table or interface
    // attribute with a wrong payload stops the parse.
    if (mnl_attr_type_valid(a, RTA_MAX) < 0) return MNL_CB_OK;
    switch (mnl_attr_get_type(a)) {
    case RTA_TABLE:
        if (mnl_attr_validate(a, MNL_TYPE_U32) < 0) return MNL_CB_ERROR;
        r.table = mnl_attr_get_u32(a);
        break;
    case RTA_OIF:
        if (mnl_attr_validate(a, MNL_TYPE_U32) < 0) return MNL_CB_ERROR;
        r.oif = mnl_attr_get_u32(a);
        break;
    case RTA_DST:
        r.hasDst = true;
        break;
    default:
        break;
    }
    return MNL_CB_OK;
}

} // namespace

result<bool> linkIsUp(unsigned index) {
    std::array<char, 256> buf{};
    nlmsghdr* req = mnl_nlmsg_put_header(buf.data());
    req->nlmsg_type = RTM_GETLINK;
    // The acknowledgement after the answer is what ends the exchange.
    req->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
    auto* ifi = static_cast<ifinfomsg*>(mnl_nlmsg_put_extra_header(req, sizeof(ifinfomsg)));
    ifi->ifi_family = AF_UNSPEC;
    // Asks for the one link with this index. AF_UNSPEC puts no restriction on the family.
    ifi->ifi_index = static_cast<int>(index);
    bool up = false;
    const int err = talk(req, [&](const nlmsghdr* m) {
        if (m->nlmsg_type != RTM_NEWLINK || m->nlmsg_len < mnl_nlmsg_size(sizeof(ifinfomsg)))
            return false;
        const auto* got = static_cast<const ifinfomsg*>(mnl_nlmsg_get_payload(m));
        // The answer counts as up only when it carries this index and the IFF_UP flag.
        up = got->ifi_index == static_cast<int>(index) && (got->ifi_flags & IFF_UP) != 0;
        return true;
    });
    // A link that is no more is not up.
    if (err == ENODEV) return {false, {}};
    if (err != 0) return result<bool>::failure(netlinkError(err));
    return {up, {}};
}

result<bool> defaultRouteThrough(int family, std::uint32_t table, unsigned index) {
    std::array<char, 256> buf{};
    nlmsghdr* req = mnl_nlmsg_put_header(buf.data());
    req->nlmsg_type = RTM_GETROUTE;
    req->nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    auto* rtm = static_cast<rtmsg*>(mnl_nlmsg_put_extra_header(req, sizeof(rtmsg)));
    rtm->rtm_family = static_cast<unsigned char>(family);
    // Under strict checking the kernel dumps only this table. Without it more routes may come
    // back, so the callback tests the table itself.
    mnl_attr_put_u32(req, RTA_TABLE, table);
    bool found = false;
    const int err = talk(req, [&](const nlmsghdr* m) {
        if (m->nlmsg_type != RTM_NEWROUTE || m->nlmsg_len < mnl_nlmsg_size(sizeof(rtmsg)))
            return false;
        const auto* got = static_cast<const rtmsg*>(mnl_nlmsg_get_payload(m));
        routeSeen r;
        r.table = got->rtm_table;
        // A route whose attributes fail to parse makes the callback return false, which fails the
        // whole exchange with EBADMSG.
        if (mnl_attr_parse(m, sizeof(rtmsg), routeAttribute, &r) < 0) return false;
        // A default route here has this family, a zero-length destination and no destination
        // attribute, is plain unicast, lies in the asked table and leaves through the given
        // interface index.
        if (got->rtm_family == family && got->rtm_dst_len == 0 && !r.hasDst &&
            got->rtm_type == RTN_UNICAST && r.table == table && r.oif == index)
            found = true;
        return true;
    });
    if (err != 0) return result<bool>::failure(netlinkError(err));
    return {found, {}};
}

} // namespace vell
