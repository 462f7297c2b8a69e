#include "config.h"
#include "protocol.h"

#include <cstdlib>

// Any line must decode or fail cleanly; what decodes must survive validation, and the
// response for it must be one ASCII line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    auto r = vell::decodeRequest(line);
    if (!r.ok()) return 0;
    if (r.value.config) (void)r.value.config->validate(vell::systemX25519());
    const std::string out = vell::encodeResponse({true, {"connecting", r.value.operation, 0, {}}});
    for (char c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            std::abort();
    return 0;
}
