#include "api/answers.h"
#include "errors.h"

#include <cstdlib>

// A saved session record reads or fails with the client's own errors; one that reads keeps
// every field through the client's save of it under its origin.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray saved(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vell::Json record;
    try {
        record = vell::readSessionRecord(saved);
    } catch (const vell::FormatError&) {
        return 0;
    } catch (const vell::TypeError&) {
        return 0;
    }
    try {
        (void)vell::json::requireInteger(record, "expires_at");
        (void)vell::json::requireString(record, "access_token");
    } catch (const vell::TypeError&) {
    }
    record["api_origin"] = "https://127.0.0.1:8443";
    if (vell::readSessionRecord(vell::json::dump(record)) != record) std::abort();
    return 0;
}
