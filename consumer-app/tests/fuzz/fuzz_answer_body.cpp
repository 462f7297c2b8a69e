#include "api/answers.h"
#include "errors.h"
#include "json_variant.h"

#include <cstdlib>

// Any answer body reads or fails with the client's own errors. What reads survives what the
// client then does with it (copies, the channel form, the challenge's search), and dumps to a
// text that reads back as the same value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vell::Json answer;
    try {
        answer = vell::readAnswerBody(body);
    } catch (const vell::FormatError&) {
        return 0;
    } catch (const vell::ApiException&) {
        return 0;
    }
    const vell::Json copy = answer;
    (void)vell::json::toVariant(copy);
    if (vell::readAnswerBody(vell::json::dump(copy)) != answer) std::abort();
    try {
        (void)vell::readChallenge(answer, 1);
    } catch (const vell::TypeError&) {
    } catch (const vell::FormatError&) {
    }
    return 0;
}
