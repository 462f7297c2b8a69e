/*
 * Tests peerConfig validation, key decoding, IPv4 and IPv6 parsing, public-address classification
 * and the rendered config text. In the table cases, each row starts from the valid sample
 * configuration, applies one change and expects the error of the first failing check. The rows are
 * grouped by step, so they also fix the order in which validate runs its checks: endpoint id,
 * endpoint, keys, tunnel addresses, full-tunnel routes, policy, then the resolver gateway. The
 * remaining tests pin the exact accepted and refused spellings and the boundaries of each
 * non-public range.
 */
#include "address.h"
#include "config.h"
#include "fakes.h"
#include "sample_config.h"

#include <gtest/gtest.h>

#include <functional>

namespace vell {
namespace {

using test::validConfig;

// One table row: change edits a copy of the valid sample config, and expected is the error string
// validate must return, with an empty string meaning it passes.
struct validateCase {
    const char* name;
    std::function<void(peerConfig&)> change;
    const char* expected; // empty: passes
};

// Same 44-character padded shape as a real key, so cases using it are not refused for length or
// padding.
const std::string zeroKey = std::string(43, 'A') + "=";

const validateCase validateCases[] = {
    {"valid", [](peerConfig&) {}, ""},
    // step 1
    {"idPrefixOnly", [](peerConfig& c) { c.EndpointID = "vpn-"; }, configErrors::endpoint},
    {"idUpperCase", [](peerConfig& c) { c.EndpointID = "vpn-DE"; }, configErrors::endpoint},
    {"idUnderscore", [](peerConfig& c) { c.EndpointID = "vpn-de_fra"; }, configErrors::endpoint},
    {"id65", [](peerConfig& c) { c.EndpointID = "vpn-" + std::string(61, 'a'); },
     configErrors::endpoint},
    {"id64", [](peerConfig& c) { c.EndpointID = "vpn-" + std::string(60, 'a'); }, ""},
    {"idNewline", [](peerConfig& c) { c.EndpointID = "vpn-a\n"; }, configErrors::endpoint},
    {"idOtherPrefix", [](peerConfig& c) { c.EndpointID = "vpx-a"; }, configErrors::endpoint},
    // step 2 comes before every later check
    {"idBeforeEndpoint",
     [](peerConfig& c) {
         // Both fields are emptied but the id error is expected, showing the id check runs before
         // the endpoint check.
         c.EndpointID = "";
         c.Endpoint = "";
     },
     configErrors::endpoint},
    {"port0", [](peerConfig& c) { c.Endpoint = "198.51.100.1:0"; }, configErrors::endpointAddress},
    {"hostName", [](peerConfig& c) { c.Endpoint = "vpn.example.com:51820"; },
     configErrors::endpointAddress},
    {"bracketedV6", [](peerConfig& c) { c.Endpoint = "[2001:db8::1]:51820"; },
     configErrors::endpointAddress},
    {"mappedV6", [](peerConfig& c) { c.Endpoint = "[::ffff:198.51.100.1]:51820"; },
     configErrors::endpointAddress},
    {"sharedSpace", [](peerConfig& c) { c.Endpoint = "100.64.0.1:51820"; },
     configErrors::endpointAddress},
    {"private172", [](peerConfig& c) { c.Endpoint = "172.16.5.1:51820"; },
     configErrors::endpointAddress},
    {"public172", [](peerConfig& c) { c.Endpoint = "172.32.0.1:51820"; }, ""},
    {"noPort", [](peerConfig& c) { c.Endpoint = "198.51.100.1"; }, configErrors::endpointAddress},
    {"port65536", [](peerConfig& c) { c.Endpoint = "198.51.100.1:65536"; },
     configErrors::endpointAddress},
    {"port65535", [](peerConfig& c) { c.Endpoint = "198.51.100.1:65535"; }, ""},
    {"endpointInjection", [](peerConfig& c) { c.Endpoint = "198.51.100.1:51820\n[Peer]"; },
     configErrors::endpointAddress},
    {"leadingZeroOctet", [](peerConfig& c) { c.Endpoint = "198.051.100.1:51820"; },
     configErrors::endpointAddress},
    // steps 3 to 5
    {"serverKey43", [](peerConfig& c) { c.ServerPublicKey.pop_back(); }, configErrors::key},
    {"serverKeyNewline", [](peerConfig& c) { c.ServerPublicKey += "\n"; }, configErrors::key},
    {"serverKeyZero", [](peerConfig& c) { c.ServerPublicKey = zeroKey; }, configErrors::key},
    {"privateKeyZero", [](peerConfig& c) { c.PrivateKey = zeroKey; }, configErrors::key},
    {"privateKeyUrlSafe",
     [](peerConfig& c) { c.PrivateKey = "_" + std::string(test::devicePrivateKey).substr(1); },
     configErrors::key},
    // step 6
    {"gatewayAddress", [](peerConfig& c) { c.Address = "10.70.9.1/32"; },
     configErrors::tunnelAddress},
    {"networkAddress", [](peerConfig& c) { c.Address = "10.70.9.0/32"; },
     configErrors::tunnelAddress},
    {"broadcastAddress", [](peerConfig& c) { c.Address = "10.70.9.255/32"; },
     configErrors::tunnelAddress},
    {"lowestHost", [](peerConfig& c) { c.Address = "10.70.9.2/32"; }, ""},
    {"highestHost", [](peerConfig& c) { c.Address = "10.70.9.254/32"; }, ""},
    {"prefix24", [](peerConfig& c) { c.Address = "10.70.9.2/24"; }, configErrors::tunnelAddress},
    {"outsideRange",
     [](peerConfig& c) {
         // The resolver moves with the address, so the refusal comes from the address leaving the
         // allowed range rather than from disagreeing with the resolver.
         c.Address = "10.71.0.2/32";
         c.DNS = {"10.71.0.1"};
     },
     configErrors::tunnelAddress},
    {"v6AsAddress", [](peerConfig& c) { c.Address = "fd70::2/128"; }, configErrors::tunnelAddress},
    {"noPrefix", [](peerConfig& c) { c.Address = "10.70.9.2"; }, configErrors::tunnelAddress},
    // step 7
    {"v6Prefix64", [](peerConfig& c) { c.IPv6Address = "fd70::9:2/64"; },
     configErrors::ipv6Address},
    {"v6Outside", [](peerConfig& c) { c.IPv6Address = "fd71::9:2/128"; },
     configErrors::ipv6Address},
    {"v6Zone", [](peerConfig& c) { c.IPv6Address = "fd70::9:2%1/128"; }, configErrors::ipv6Address},
    {"v4AsV6", [](peerConfig& c) { c.IPv6Address = "10.70.9.2/32"; }, configErrors::ipv6Address},
    {"v6LeadingZeroLength", [](peerConfig& c) { c.IPv6Address = "fd70::9:2/0128"; },
     configErrors::ipv6Address},
    // step 8
    {"routesSwapped",
     [](peerConfig& c) {
         // Order of the two default routes does not matter; exactly one IPv4 /0 and one IPv6 /0
         // are needed.
         c.AllowedRoutes = {"::/0", "0.0.0.0/0"};
     },
     ""},
    {"threeRoutes", [](peerConfig& c) { c.AllowedRoutes.push_back("10.0.0.0/8"); },
     configErrors::fullTunnel},
    {"duplicateV4",
     [](peerConfig& c) {
         // Two routes but both IPv4: the count alone is not enough.
         c.AllowedRoutes = {"0.0.0.0/0", "0.0.0.0/0"};
     },
     configErrors::fullTunnel},
    {"halfRoute",
     [](peerConfig& c) {
         // A /1 covers only half the space, so it does not count as a full tunnel.
         c.AllowedRoutes = {"0.0.0.0/1", "::/0"};
     },
     configErrors::fullTunnel},
    {"spelledOtherwise",
     [](peerConfig& c) {
         // A length written with a leading zero is refused, just as parsePrefix refuses "/032"
         // further down.
         c.AllowedRoutes = {"0.0.0.0/00", "::/0"};
     },
     configErrors::fullTunnel},
    // step 9
    {"mtu1420", [](peerConfig& c) { c.MTU = 1420; }, configErrors::policy},
    {"keepalive0", [](peerConfig& c) { c.Keepalive = 0; }, configErrors::policy},
    {"twoResolvers",
     [](peerConfig& c) {
         // Two entries are refused even when identical, and an empty list is refused too, so the
         // policy wants exactly one resolver.
         c.DNS = {"10.70.9.1", "10.70.9.1"};
     },
     configErrors::policy},
    {"noResolver", [](peerConfig& c) { c.DNS = {}; }, configErrors::policy},
    // step 10
    {"otherGateway", [](peerConfig& c) { c.DNS = {"10.70.8.1"}; }, configErrors::shieldGateway},
    {"resolverText", [](peerConfig& c) { c.DNS = {"10.70.9.1 "}; }, configErrors::shieldGateway},
    {"resolverV6", [](peerConfig& c) { c.DNS = {"fd70::1"}; }, configErrors::shieldGateway},
};

// Lets googletest print a failing case by its name instead of a raw byte dump of the struct.
void PrintTo(const validateCase& c, std::ostream* os) {
    *os << c.name;
}

class ValidateTable : public ::testing::TestWithParam<validateCase> {};

TEST_P(ValidateTable, FirstFailingCheckDecides) {
    peerConfig c = validConfig();
    GetParam().change(c);
    // The default-constructed fake accepts the device key; the next test passes false to make it
    // refuse.
    EXPECT_EQ(c.validate(test::acceptingX25519{}), GetParam().expected);
}

// Each row's name becomes the test name suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Config, ValidateTable, ::testing::ValuesIn(validateCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A refused device key yields deviceKey, but a malformed private key still yields key, and a bad
// Address is never reached: the device-key check sits between the two.
TEST(Validate, RefusedDeviceKeyComesAfterKeyFormatAndBeforeAddresses) {
    peerConfig c = validConfig();
    EXPECT_EQ(c.validate(test::acceptingX25519{false}), configErrors::deviceKey);
    c.PrivateKey = zeroKey;
    EXPECT_EQ(c.validate(test::acceptingX25519{false}), configErrors::key);
    c = validConfig();
    c.Address = "bad";
    EXPECT_EQ(c.validate(test::acceptingX25519{false}), configErrors::deviceKey);
}

TEST(Validate, SystemX25519AcceptsAStandardKey) {
    // The real X25519 implementation, not the fake, accepts the sample configuration.
    EXPECT_EQ(validConfig().validate(systemX25519()), "");
}

// The sample device key decodes to the bytes 1 through 32, as the loop checks.
TEST(KeyBytes, AcceptsOnlyTheCanonicalForm) {
    const auto good = keyBytes(test::devicePrivateKey);
    ASSERT_TRUE(good.ok());
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(good.value[i], i + 1);
    // The standard alphabet's '/' is accepted, while the URL-safe '-' and '_' in the list below
    // are refused.
    EXPECT_TRUE(keyBytes("//////////////////////////////////////////8=").ok());

    const std::string refused[] = {
        "",
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA",      // padding missing
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyB=",     // unused bits set
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=\n",   // trailing line feed
        " AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=",    // leading space
        "AQIDBAUGBwgJCgsMDQ4PEBES\nExQVFhcYGRobHB0eHyA=",   // line break inside
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHw==",     // 31 bytes
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyAh",     // 33 bytes
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=AAAA", // trailing group
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0e-_A=",     // URL-safe alphabet
        "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eH=A=",     // padding inside
        zeroKey,
    };
    // Every form of refusal, including the empty string, reports the same configErrors::key.
    for (const auto& text : refused) {
        const auto r = keyBytes(text);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.err, configErrors::key) << text;
    }
}

TEST(PublicIP, RefusesExactlyTheNonPublicIPv4Ranges) {
    const std::pair<const char*, bool> cases[] = {
        {"0.0.0.0", false},         {"0.0.0.1", true},          {"255.255.255.255", false},
        {"255.255.255.254", true},  {"240.0.0.1", true},        {"127.0.0.1", false},
        {"127.255.255.255", false}, {"126.255.255.255", true},  {"128.0.0.0", true},
        {"224.0.0.0", false},       {"239.255.255.255", false}, {"223.255.255.255", true},
        {"169.254.0.1", false},     {"169.253.255.255", true},  {"169.255.0.0", true},
        {"10.0.0.1", false},        {"9.255.255.255", true},    {"11.0.0.0", true},
        {"172.16.0.0", false},      {"172.31.255.255", false},  {"172.15.255.255", true},
        {"172.32.0.0", true},       {"192.168.0.1", false},     {"192.167.255.255", true},
        {"192.169.0.0", true},      {"100.64.0.0", false},      {"100.127.255.255", false},
        {"100.63.255.255", true},   {"100.128.0.0", true},      {"198.51.100.1", true},
        {"192.0.2.1", true},        {"203.0.113.9", true},      {"8.8.8.8", true},
    };
    for (const auto& [text, expected] : cases) {
        const auto a = parseIPv4(text);
        // ASSERT stops the test on a parse failure, so publicIP is never handed an empty optional.
        ASSERT_TRUE(a) << text;
        EXPECT_EQ(publicIP(*a), expected) << text;
    }
}

// Unspecified, loopback, multicast, fe80 to febf and fc00 to fdff are refused; fec0, fe00, ::2 and
// the documentation prefix 2001:db8 count as public.
TEST(PublicIP, RefusesTheNonPublicIPv6Ranges) {
    const std::pair<const char*, bool> cases[] = {
        {"::", false},      {"::1", false},     {"::2", true},         {"ff02::1", false},
        {"fe80::1", false}, {"febf::1", false}, {"fec0::1", true},     {"fc00::1", false},
        {"fdff::1", false}, {"fe00::1", true},  {"2001:db8::1", true}, {"2606:4700::1111", true},
    };
    for (const auto& [text, expected] : cases) {
        const auto a = parseIPv6(text);
        ASSERT_TRUE(a) << text;
        EXPECT_EQ(publicIP(*a), expected) << text;
    }
}

// Accepted: hex of either case, groups of one to four digits, "::" for one or more zero groups,
// and a dotted IPv4 tail only after six groups. Zones, brackets, surrounding spaces and a
// leading-zero IPv4 octet are refused.
TEST(AddressParsing, AcceptsTheStandardFormsWholeField) {
    const char* accepted6[] = {"::",
                               "::1",
                               "1::",
                               "1:2:3:4:5:6:7:8",
                               "1::8",
                               "fD70::9:2",
                               "::ffff:1.2.3.4",
                               "1:2:3:4:5:6:1.2.3.4",
                               "0001:02:003::",
                               "1:2:3:4:5:6:7::"};
    for (const char* t : accepted6)
        EXPECT_TRUE(parseIPv6(t)) << t;
    const char* refused6[] = {"",
                              ":",
                              ":::",
                              "1:::2",
                              "1::2::3",
                              ":1::",
                              "1:",
                              "1:2:3:4:5:6:7:8:9",
                              "::1:2:3:4:5:6:7:8",
                              "12345::",
                              "g::",
                              "fe80::1%eth0",
                              "1.2.3.4",
                              "::1.2.3",
                              "::1.2.3.04",
                              "1:2:3:4:5:6:7:1.2.3.4",
                              "::1 ",
                              "[::1]"};
    for (const char* t : refused6)
        EXPECT_FALSE(parseIPv6(t)) << t;
    // "4294967297" is 2^32 + 1, so a parser that wrapped in 32 bits would read the first octet as
    // 1.
    const char* refused4[] = {"",       "1.2.3",    "1.2.3.4.5", "01.2.3.4", "1.2.3.256",
                              "1..3.4", "1.2.3.4 ", "+1.2.3.4",  "1.2.3.-4", "4294967297.0.0.1"};
    for (const char* t : refused4)
        EXPECT_FALSE(parseIPv4(t)) << t;

    // Equal parsed values show that an IPv4 tail, "::" expansion and letter case all normalise to
    // the same address.
    EXPECT_EQ(*parseIPv6("::ffff:1.2.3.4"), *parseIPv6("0:0:0:0:0:ffff:102:304"));
    EXPECT_EQ(*parseIPv6("1::8"), *parseIPv6("1:0:0:0:0:0:0:8"));
    EXPECT_EQ(*parseIPv6("FD70::1"), *parseIPv6("fd70:0::1"));
}

// Prefix lengths must be 0 to 32 or 0 to 128, without a leading zero, sign or space, after exactly
// one slash. For address:port, IPv6 needs brackets, IPv4 must not have them, and the port must be
// a plain number up to 65535.
TEST(AddressParsing, PrefixesAndAddressPorts) {
    EXPECT_EQ(parsePrefix("10.70.9.2/32")->bits, 32);
    EXPECT_EQ(parsePrefix("::/0")->bits, 0);
    const char* refusedPrefix[] = {"10.70.9.2/33", "::/129",        "10.70.9.2/",
                                   "/32",          "10.70.9.2/032", "10.70.9.2/32/1",
                                   "10.70.9.2/-1", "10.70.9.2/3 2"};
    for (const char* t : refusedPrefix)
        EXPECT_FALSE(parsePrefix(t)) << t;

    const auto v6 = parseAddrPort("[2001:db8::1]:443");
    ASSERT_TRUE(v6);
    EXPECT_TRUE(v6->address.v6);
    EXPECT_EQ(v6->port, 443);
    const char* refusedPort[] = {"1.2.3.4:",       "1.2.3.4:+1",      "1.2.3.4:1 ",
                                 "[1.2.3.4]:1",    "2001:db8::1:443", "[2001:db8::1]443",
                                 "1.2.3.4:123456", "1.2.3.4::1"};
    for (const char* t : refusedPort)
        EXPECT_FALSE(parseAddrPort(t)) << t;
}

// Line order is fixed, and Address joins the IPv4 and IPv6 addresses with ", ".
TEST(ConfigText, RendersTheExactTenLines) {
    const std::string expected = std::string("[Interface]\n") +
                                 "PrivateKey = " + test::devicePrivateKey + "\n" +
                                 "Address = 10.70.9.2/32, fd70::9:2/128\n"
                                 "MTU = 1280\n"
                                 "DNS = 10.70.9.1\n"
                                 "[Peer]\n"
                                 "PublicKey = " +
                                 test::serverPublicKey + "\n" +
                                 "Endpoint = 198.51.100.1:51820\n"
                                 "AllowedIPs = 0.0.0.0/0, ::/0\n"
                                 "PersistentKeepalive = 25\n";
    EXPECT_EQ(validConfig().text(), expected);
}

// text renders whatever it holds without validating: two resolvers are joined with ", ", route
// order is kept, and an empty resolver list drops the DNS line entirely.
TEST(ConfigText, KeepsRouteOrderAndLeavesOutAnEmptyDnsLine) {
    peerConfig c = validConfig();
    c.AllowedRoutes = {"::/0", "0.0.0.0/0"};
    c.DNS = {"10.70.9.1", "10.70.9.3"};
    const std::string two = c.text();
    EXPECT_NE(two.find("MTU = 1280\nDNS = 10.70.9.1, 10.70.9.3\n[Peer]\n"), std::string::npos);
    EXPECT_NE(two.find("AllowedIPs = ::/0, 0.0.0.0/0\n"), std::string::npos);
    c.DNS.clear();
    EXPECT_NE(c.text().find("MTU = 1280\n[Peer]\n"), std::string::npos);
}

} // namespace
} // namespace vell
