#include "errors.h"
#include "vpn/helper_answer.h"
#include "vpn/line_splitter.h"
#include "vpn/transport_limits.h"

#include <cstdlib>

// The helper's output as the app takes it: the first byte chooses the size of the chunks the
// rest arrives in. Every line taken holds no line ending, and every line reads as a status or
// fails with the app's own errors.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const qsizetype chunk = data[0] + 1;
    const QByteArrayView output(reinterpret_cast<const char*>(data) + 1,
                                static_cast<qsizetype>(size) - 1);
    vell::LineSplitter splitter(vell::transport_limits::kMaxHeldOutputBytes);
    for (qsizetype at = 0; at < output.size(); at += chunk)
        if (!splitter.feed(output.sliced(at, std::min(chunk, output.size() - at)))) return 0;
    splitter.finish();
    while (const std::optional<QByteArray> line = splitter.take()) {
        if (line->contains('\n') || line->contains('\r')) std::abort();
        try {
            (void)vell::readHelperStatus(vell::readHelperAnswer(*line));
        } catch (const vell::AppError&) {
        }
    }
    return 0;
}
