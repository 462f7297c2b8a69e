#include "errors.h"
#include "json_read.h"
#include "models/peer_config.h"

// Any registration answer passes the peer configuration's checks, its Shield policy's among
// them, or fails them with the client's own errors.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr qint64 kNow = 1'800'000'000; // the time the seed policies were checked at
    vell::Json values;
    try {
        values = vell::json::parse(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const vell::FormatError&) {
        return 0;
    }
    try {
        (void)vell::PeerConfig(std::move(values), kNow);
    } catch (const vell::FormatError&) {
    } catch (const vell::ProtectionException&) {
    }
    return 0;
}
