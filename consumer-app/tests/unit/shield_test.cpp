/*
 * Checks the validation PeerConfig's constructor applies to a peer JSON at the fixed time kNow:
 * the client address, DNS, the protection policy fields and their time windows. verifies builds a
 * config from test::peerValues after one edit and treats ProtectionException as rejection. Any
 * other exception propagates and fails the test. The last test shows that structural faults raise
 * FormatError with their own text ahead of the protection checks. It also shows that unknown
 * fields and extra routes pass through unchanged in values().
 */
#include "errors.h"
#include "models/peer_config.h"

#include "peer_fixture.h"

#include <gtest/gtest.h>

using namespace vell;

namespace {

constexpr qint64 kNow = test::kPeerNow;
using test::peerValues;

bool verifies(const Json& config) {
    try {
        PeerConfig checked(config, kNow);
        return true;
    } catch (const ProtectionException&) {
        return false;
    }
}

Json withAddress(const std::string& address) {
    const auto dot = address.rfind('.');
    return peerValues(address, address.substr(0, dot) + ".1");
}

} // namespace

TEST(Shield, AddressRules) {
    struct Case {
        const char* address;
        bool ok;
    };
    // Accepted: /32 hosts in 10/8, 172.16–172.31 and 192.168/16. Rejected: the .1 host (which
    // withAddress also passes as the second argument), .255, 172.15 and 172.32, 100.64, a /24
    // prefix, a leading zero, a sign, a space, three or five parts, and 256.
    for (const Case& c :
         {Case{"10.8.0.2/32", true}, Case{"10.8.0.254/32", true}, Case{"10.8.0.1/32", false},
          Case{"10.8.0.255/32", false}, Case{"172.16.0.2/32", true}, Case{"172.31.0.2/32", true},
          Case{"172.15.0.2/32", false}, Case{"172.32.0.2/32", false}, Case{"192.168.4.9/32", true},
          Case{"100.64.0.2/32", false}, Case{"10.8.0.2/24", false}, Case{"10.8.00.2/32", false},
          Case{"10.8.0.+2/32", false}, Case{"10.8.0/32", false}, Case{"10.8.0.2.5/32", false},
          Case{"10.8.256.2/32", false}, Case{"10.8.0. 2/32", false}}) {
        EXPECT_EQ(verifies(withAddress(c.address)), c.ok) << c.address;
    }
}

TEST(Shield, DnsMustBeOnlyTheGatewayInBothPlaces) {
    Json extraPeerDns = peerValues();
    extraPeerDns["dns"].push_back("9.9.9.9");
    EXPECT_FALSE(verifies(extraPeerDns));
    Json extraPolicyDns = peerValues();
    extraPolicyDns["protection"]["dns"].push_back("9.9.9.9");
    EXPECT_FALSE(verifies(extraPolicyDns));
    EXPECT_FALSE(verifies(peerValues("10.8.0.2/32", "10.8.0.53")));
}

TEST(Shield, PolicyFields) {
    auto edited = [](const char* key, const Json& value) {
        Json config = peerValues();
        config["protection"][key] = value;
        return config;
    };
    EXPECT_TRUE(
        verifies(edited("categories", {"tor", "phishing", "malware", "gambling", "adult"})));
    // Categories must be exactly the five known names in any order. A duplicate in place of
    // phishing is refused, and so is a sixth, unknown name.
    EXPECT_FALSE(verifies(edited("categories", {"adult", "gambling", "malware", "tor", "tor"})));
    EXPECT_FALSE(
        verifies(edited("categories", {"adult", "gambling", "malware", "phishing", "tor", "x"})));
    // Only 64 lowercase characters pass. Uppercase, 63, 65, or a newline before or after all fail;
    // the newline cases catch a pattern that is not anchored to the whole string.
    const std::string digits(64, 'a');
    struct Snapshot {
        std::string text;
        bool ok;
    };
    for (const Snapshot& s : {Snapshot{digits, true}, Snapshot{std::string(64, 'A'), false},
                              Snapshot{std::string(63, 'a'), false}, Snapshot{digits + "a", false},
                              Snapshot{digits + "\n", false}, Snapshot{"\n" + digits, false}})
        EXPECT_EQ(verifies(edited("snapshot", s.text)), s.ok) << s.text;
    // Each field is checked for its JSON type as well as its value. A string for required, ready
    // set to false, another id and a floating-point checked_at are all refused.
    EXPECT_FALSE(verifies(edited("required", "true")));
    EXPECT_FALSE(verifies(edited("ready", false)));
    EXPECT_FALSE(verifies(edited("id", "vellvpn-shield-v2")));
    EXPECT_FALSE(verifies(edited("checked_at", double(kNow))));
    Json notObject = peerValues();
    notObject["protection"] = Json::array();
    EXPECT_FALSE(verifies(notObject));
}

TEST(Shield, TimeWindows) {
    auto timed = [](qint64 checked, qint64 valid, qint64 fetched) {
        Json config = peerValues();
        config["protection"]["checked_at"] = checked;
        config["protection"]["valid_until"] = valid;
        config["protection"]["source_fetched_at"] = fetched;
        return verifies(config);
    };
    // From the cases: checked_at may be 30 s in the past or 5 s ahead, and valid_until must follow
    // it by more than 0 and at most 60 s. The second case has a 60 s span, so its failure comes
    // from checked_at being 31 s old. source_fetched_at may be up to 604 800 s old but not 604
    // 801, and not 6 s ahead.
    EXPECT_TRUE(timed(kNow - 30, kNow + 30, kNow));
    EXPECT_FALSE(timed(kNow - 31, kNow + 29, kNow));
    EXPECT_TRUE(timed(kNow + 5, kNow + 65, kNow));
    EXPECT_FALSE(timed(kNow + 6, kNow + 66, kNow));
    EXPECT_FALSE(timed(kNow, kNow, kNow));
    EXPECT_FALSE(timed(kNow, kNow + 61, kNow));
    EXPECT_TRUE(timed(kNow, kNow + 60, kNow - 604'800));
    EXPECT_FALSE(timed(kNow, kNow + 60, kNow - 604'801));
    EXPECT_FALSE(timed(kNow, kNow + 60, kNow + 6));
}

// Clearing ipv6_address, allowed_routes and protection together yields FormatError "Incomplete
// peer configuration", not a ProtectionException, so structure is checked before the policy.
TEST(PeerConfig, StructureIsCheckedBeforeShield) {
    Json noIpv6 = peerValues();
    noIpv6["ipv6_address"] = nullptr;
    noIpv6["allowed_routes"] = Json::array();
    noIpv6["protection"] = nullptr;
    try {
        PeerConfig config(noIpv6, kNow);
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_EQ(error.text(), "Incomplete peer configuration");
    }
    Json partial = peerValues();
    // A lone IPv4 default route is refused as partial routing.
    partial["allowed_routes"] = {"0.0.0.0/0"};
    try {
        PeerConfig config(partial, kNow);
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_EQ(error.text(), "Full tunnel routing is required");
    }
    Json extra = peerValues();
    extra["allowed_routes"].push_back("10.0.0.0/8");
    extra["mtu"] = "anything";
    // An extra route and an unchecked mtu string are accepted, and values() returns the JSON
    // exactly as given.
    const PeerConfig config(extra, kNow);
    EXPECT_EQ(config.values(), extra);
}
