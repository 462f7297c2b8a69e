/*
 * Tests decodeRequest, which turns one JSON line from the app into an operation and an optional
 * peerConfig, and encodeResponse, which writes the one-line answer. Decoding is strict, and every
 * refused line yields the same invalidRequestError. Encoding fixes the field order, leaves out
 * empty fields and escapes everything outside printable ASCII.
 */
#include "config.h"
#include "fakes.h"
#include "protocol.h"
#include "sample_config.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

// hello carries no config, so config stays empty; the connect line from sample_config must
// reproduce validConfig field by field.
TEST(DecodeRequest, ReadsTheAppsLines) {
    const auto hello = decodeRequest(R"({"operation":"hello"})");
    ASSERT_TRUE(hello.ok());
    EXPECT_EQ(hello.value.operation, "hello");
    EXPECT_FALSE(hello.value.config);

    const auto connect = decodeRequest(test::connectLine());
    ASSERT_TRUE(connect.ok());
    ASSERT_TRUE(connect.value.config);
    const peerConfig& c = *connect.value.config;
    const peerConfig expected = test::validConfig();
    EXPECT_EQ(c.EndpointID, expected.EndpointID);
    EXPECT_EQ(c.Endpoint, expected.Endpoint);
    EXPECT_EQ(c.ServerPublicKey, expected.ServerPublicKey);
    EXPECT_EQ(c.Address, expected.Address);
    EXPECT_EQ(c.IPv6Address, expected.IPv6Address);
    EXPECT_EQ(c.DNS, expected.DNS);
    EXPECT_EQ(c.AllowedRoutes, expected.AllowedRoutes);
    EXPECT_EQ(c.MTU, 1280);
    EXPECT_EQ(c.Keepalive, 25);
    EXPECT_EQ(c.PrivateKey, expected.PrivateKey);
}

TEST(DecodeRequest, AcceptsWhatJsonAllowsAroundTheValue) {
    const std::pair<const char*, const char*> cases[] = {
        {" \t{\"operation\" : \"status\"}\r\n ", "status"},
        {R"({"config":null,"operation":"disconnect"})", "disconnect"},
        {R"({"operation":"reboot"})",
         "reboot"}, // unknown operations are the controller's to refuse
        {R"({"operation":"hel\u006co"})", "hello"},
    };
    for (const auto& [line, op] : cases) {
        const auto r = decodeRequest(line);
        ASSERT_TRUE(r.ok()) << line;
        EXPECT_EQ(r.value.operation, op);
        EXPECT_FALSE(r.value.config);
    }
}

// A null field keeps its zero value instead of failing the decode; validate then refuses this
// config with endpointAddress.
TEST(DecodeRequest, NullConfigFieldsBecomeZeroValues) {
    const auto r = decodeRequest(
        R"({"operation":"connect","config":{"endpoint_id":"vpn-a","mtu":null,"persistent_keepalive":null,"dns":null}})");
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.value.config);
    EXPECT_EQ(r.value.config->MTU, 0);
    EXPECT_EQ(r.value.config->Keepalive, 0);
    EXPECT_TRUE(r.value.config->DNS.empty());
    EXPECT_EQ(r.value.config->validate(test::acceptingX25519{}), configErrors::endpointAddress);
}

// Each row breaks one rule: empty or blank input, an unknown or differently cased key, a second
// value or trailing text, a top-level value that is not an object, a wrong type, a number that is
// fractional, written with an exponent or outside 64 bits, invalid UTF-8, a comment, single
// quotes, or an unclosed object.
TEST(DecodeRequest, RefusesEverythingElse) {
    const char* refused[] = {
        "",
        "   ",
        R"({"operation":"hello","extra":1})",
        R"({"operation":"hello"}{"operation":"hello"})",
        R"({"operation":"hello"} x)",
        R"({"operation":"hello"},)",
        R"([{"operation":"hello"}])",
        R"("hello")",
        R"({"operation":1})",
        R"({"operation":["hello"]})",
        R"({"operation":"hello","config":"x"})",
        R"({"operation":"hello","config":[]})",
        R"({"operation":"connect","config":{"mtu":1280.0}})",
        R"({"operation":"connect","config":{"mtu":1.5}})",
        R"({"operation":"connect","config":{"mtu":1e3}})",
        R"({"operation":"connect","config":{"mtu":"1280"}})",
        R"({"operation":"connect","config":{"mtu":9223372036854775808}})",
        R"({"operation":"connect","config":{"mtu":-9223372036854775809}})",
        R"({"operation":"connect","config":{"mtu":99999999999999999999999}})",
        R"({"operation":"connect","config":{"persistent_keepalive":true}})",
        R"({"operation":"connect","config":{"dns":"10.70.9.1"}})",
        R"({"operation":"connect","config":{"dns":[1]}})",
        R"({"operation":"connect","config":{"allowed_routes":[null]}})",
        R"({"operation":"connect","config":{"endpoint_id":5}})",
        R"({"operation":"connect","config":{"Endpoint_ID":"vpn-a"}})",
        R"({"operation":"connect","config":{"unknown":"x"}})",
        "{\"operation\":\"hello\xff\"}",
        R"({"operation":"hello" /* c */})",
        R"({'operation':'hello'})",
        R"({"operation":"hello")",
    };
    // The error must equal invalidRequestError exactly, so the app sees one message for every
    // refusal.
    for (const char* line : refused) {
        const auto r = decodeRequest(line);
        EXPECT_FALSE(r.ok()) << line;
        EXPECT_EQ(r.err, invalidRequestError) << line;
    }
}

// Both 64-bit bounds decode exactly, while one past either bound is refused in
// RefusesEverythingElse.
TEST(DecodeRequest, KeepsExtremeIntegersApartFromFractions) {
    const auto max = decodeRequest(
        R"({"operation":"connect","config":{"mtu":9223372036854775807,"persistent_keepalive":-9223372036854775808}})");
    ASSERT_TRUE(max.ok());
    EXPECT_EQ(max.value.config->MTU, INT64_MAX);
    EXPECT_EQ(max.value.config->Keepalive, INT64_MIN);
}

// Fields come out as phase, endpoint_id, handshake_at, message; an empty string or a zero
// handshake_at is left out, so a default status prints only its phase.
TEST(EncodeResponse, WritesProtocolOrderAndLeavesOutEmptyFields) {
    EXPECT_EQ(encodeResponse({true, {}}), R"({"ok":true,"status":{"phase":"disconnected"}})");
    EXPECT_EQ(
        encodeResponse({true, {"connected", "vpn-de-fra-1", 1800000000000, ""}}),
        R"({"ok":true,"status":{"phase":"connected","endpoint_id":"vpn-de-fra-1","handshake_at":1800000000000}})");
    EXPECT_EQ(
        encodeResponse({false, {"connecting", "vpn-a", 0, texts::waitingHandshake}}),
        R"({"ok":false,"status":{"phase":"connecting","endpoint_id":"vpn-a","message":"Waiting for an encrypted handshake."}})");
}

TEST(EncodeResponse, IsAsciiEvenForNonAsciiText) {
    const std::string line = encodeResponse({true, {"connecting", "vpn-\xc3\xa9\n", 0, ""}});
    EXPECT_EQ(line, R"({"ok":true,"status":{"phase":"connecting","endpoint_id":"vpn-\u00e9\n"}})");
}

} // namespace
} // namespace vell
