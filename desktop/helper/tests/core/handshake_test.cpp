/*
 * Table tests for the two handshake parsers: parseHandshake reads text lines of a key, a tab and a
 * time, and parseUapiHandshake reads an answer from the userspace control socket. Each row gives
 * an input and either the expected time or the expected engineErrors value. The time is compared
 * only when the parser succeeds, and the error text is compared in every row.
 */
#include "engine.h"
#include "handshake.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

// Exactly one line with a key, a tab and a whole number gives a time, and 0 is a valid time; a
// trailing carriage return is accepted. No line, two lines, or a line without a tab give
// missingPeer; a number with extra characters, a word, or a value beyond 64 bits gives
// badHandshake.
TEST(ParseHandshake, OnlyExactlyOnePeerGivesATime) {
    const std::string key = "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=";
    const struct {
        std::string output;
        std::int64_t time;
        const char* err;
    } rows[] = {
        {key + "\t0\n", 0, ""},
        {key + "\t1765800000\n", 1765800000, ""},
        {key + "\t1765800000\r\n", 1765800000, ""},
        {"", 0, engineErrors::missingPeer},
        {key + "\t1\n" + key + "\t2\n", 0, engineErrors::missingPeer},
        {key + "\n", 0, engineErrors::missingPeer},
        {key + "\t12x\n", 0, engineErrors::badHandshake},
        {key + "\tsoon\n", 0, engineErrors::badHandshake},
        {key + "\t99999999999999999999\n", 0, engineErrors::badHandshake},
    };
    // got.err must be empty when the parse succeeds, since it is compared with the row's empty
    // text.
    for (const auto& r : rows) {
        const auto got = parseHandshake(r.output);
        EXPECT_EQ(got.err, r.err) << r.output;
        if (got.ok()) {
            EXPECT_EQ(got.value, r.time) << r.output;
        }
    }
}

// A peer section starts at public_key, and the answer must close with errno=0 and an empty line.
// No peer, two peers, a peer without a time, a time before any public_key, or a second time in one
// peer give missingPeer. A cut-short answer, errno other than 0, an empty line inside, lines after
// the end, a line without '=', or uapiAnswerMax line feeds give badUapiAnswer. A negative,
// malformed, empty or overflowing time gives badHandshake.
TEST(ParseUapiHandshake, OnlyACompleteAnswerWithExactlyOnePeerGivesATime) {
    // The expected time comes from the sec line alone; the nsec value does not change it.
    const std::string device = "private_key=" + std::string(64, 'a') + "\nfwmark=51820\n";
    const std::string peer = "public_key=" + std::string(64, 'b') +
                             "\nendpoint=198.51.100.1:51820\nlast_handshake_time_sec=1765800000\n"
                             "last_handshake_time_nsec=5\nallowed_ip=0.0.0.0/0\n";
    // A second, distinct peer whose time is 0; alone it still gives a time of 0 rather than an
    // error.
    const std::string fresh = "public_key=" + std::string(64, 'c') +
                              "\nlast_handshake_time_sec=0\nlast_handshake_time_nsec=0\n";
    // Rows that drop either part of this ending, or add lines after it, are refused as
    // badUapiAnswer.
    const std::string end = "errno=0\n\n";
    const struct {
        std::string answer;
        std::int64_t time;
        const char* err;
    } rows[] = {
        {device + peer + end, 1765800000, ""},
        {device + fresh + end, 0, ""},
        {device + end, 0, engineErrors::missingPeer},
        {device + peer + fresh + end, 0, engineErrors::missingPeer},
        {device + "public_key=" + std::string(64, 'b') + "\n" + end, 0, engineErrors::missingPeer},
        {device + "last_handshake_time_sec=7\n" + peer + end, 0, engineErrors::missingPeer},
        {device + peer + "last_handshake_time_sec=7\n" + end, 0, engineErrors::missingPeer},
        // Cut short, failed, or not the protocol at all.
        {device + peer, 0, engineErrors::badUapiAnswer},
        {device + peer + "errno=0\n", 0, engineErrors::badUapiAnswer},
        {device + peer + "errno=22\n\n", 0, engineErrors::badUapiAnswer},
        {device + "\n" + peer + end, 0, engineErrors::badUapiAnswer},
        {device + peer + end + "x=1\n\n", 0, engineErrors::badUapiAnswer},
        {device + "garbage\n" + peer + end, 0, engineErrors::badUapiAnswer},
        {"\n\n", 0, engineErrors::badUapiAnswer},
        {std::string(uapiAnswerMax, '\n'), 0, engineErrors::badUapiAnswer},
        {device + "public_key=b\nlast_handshake_time_sec=-1\n" + end, 0,
         engineErrors::badHandshake},
        {device + "public_key=b\nlast_handshake_time_sec=1x\n" + end, 0,
         engineErrors::badHandshake},
        {device + "public_key=b\nlast_handshake_time_sec=\n" + end, 0, engineErrors::badHandshake},
        {device + "public_key=b\nlast_handshake_time_sec=99999999999999999999\n" + end, 0,
         engineErrors::badHandshake},
    };
    for (const auto& r : rows) {
        const auto got = parseUapiHandshake(r.answer);
        EXPECT_EQ(got.err, r.err) << r.answer;
        if (got.ok()) {
            EXPECT_EQ(got.value, r.time) << r.answer;
        }
    }
}

} // namespace
} // namespace vell
