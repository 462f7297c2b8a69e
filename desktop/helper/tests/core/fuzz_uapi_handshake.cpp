#include "engine.h"
#include "handshake.h"

#include <cstdlib>
#include <string>

// Any answer of the userspace WireGuard's control socket gives a time that is not negative, or
// one of the parser's own errors.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto got = vell::parseUapiHandshake({reinterpret_cast<const char*>(data), size});
    if (got.ok()) {
        if (got.value < 0) std::abort();
        return 0;
    }
    const std::string& e = got.err;
    if (e != vell::engineErrors::badUapiAnswer && e != vell::engineErrors::missingPeer &&
        e != vell::engineErrors::badHandshake)
        std::abort();
    return 0;
}
