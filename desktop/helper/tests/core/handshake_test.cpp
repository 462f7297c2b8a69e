#include "engine.h"
#include "handshake.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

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
    for (const auto& r : rows) {
        const auto got = parseHandshake(r.output);
        EXPECT_EQ(got.err, r.err) << r.output;
        if (got.ok()) {
            EXPECT_EQ(got.value, r.time) << r.output;
        }
    }
}

} // namespace
} // namespace vell
