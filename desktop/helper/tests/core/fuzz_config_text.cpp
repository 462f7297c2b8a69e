#include "config.h"

#include <cstdlib>
#include <string>

namespace {

// Splits the input into the configuration's fields at NUL bytes.
vell::peerConfig configFrom(std::string_view in) {
    std::string fields[10];
    std::size_t i = 0;
    for (char c : in) {
        if (c == '\0') {
            if (++i == std::size(fields)) break;
            continue;
        }
        fields[i] += c;
    }
    vell::peerConfig c;
    c.EndpointID = fields[0];
    c.Endpoint = fields[1];
    c.ServerPublicKey = fields[2];
    c.Address = fields[3];
    c.IPv6Address = fields[4];
    c.DNS = {fields[5]};
    c.AllowedRoutes = {fields[6], fields[7]};
    c.MTU = fields[8].empty() ? 1280 : static_cast<std::int64_t>(fields[8].size());
    c.Keepalive = 25;
    c.PrivateKey = fields[9];
    return c;
}

} // namespace

// A configuration that passes validation must render as exactly the ten expected lines:
// no field may smuggle a line break or a setting into the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vell::peerConfig c = configFrom({reinterpret_cast<const char*>(data), size});
    if (!c.validate(vell::systemX25519()).empty()) return 0;
    const std::string text = c.text();
    static const char* const starts[] = {
        "[Interface]", "PrivateKey = ", "Address = ",  "MTU = ",        "DNS = ",
        "[Peer]",      "PublicKey = ",  "Endpoint = ", "AllowedIPs = ", "PersistentKeepalive = "};
    std::size_t line = 0, begin = 0;
    for (std::size_t lf; (lf = text.find('\n', begin)) != std::string::npos;
         begin = lf + 1, ++line) {
        if (line >= std::size(starts)) std::abort();
        const std::string_view l(text.data() + begin, lf - begin);
        if (!l.starts_with(starts[line])) std::abort();
        for (char ch : l)
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7e)
                std::abort();
    }
    if (line != std::size(starts) || begin != text.size()) std::abort();
    return 0;
}
