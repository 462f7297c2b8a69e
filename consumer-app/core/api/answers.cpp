/*
 * Turns the control plane's answer bytes, the stored session record, a proof challenge and the
 * endpoint catalog into checked values, throwing a typed error as soon as a shape is wrong. It
 * does no network or store access of its own, so ControlPlaneClient hands it the bytes it received
 * or read.
 */
#include "api/answers.h"

#include "api/api_texts.h"
#include "errors.h"

namespace vell {

namespace {

// A text id passes through as its raw bytes; any other JSON value is turned into its JSON text, so
// the search always gets bytes.
QByteArray challengeIdText(const Json& challenge) {
    const Json& id = json::valueOf(challenge, "challenge_id");
    return id.is_string() ? QByteArray::fromStdString(id.get_ref<const std::string&>())
                          : json::dump(id);
}

} // namespace

Json readAnswerBody(const QByteArray& body) {
    // An empty body reads as {}, so callers can look up keys in a bodyless answer without a
    // special case.
    if (body.isEmpty()) return Json::object();
    Json value = json::parse(body);
    if (!value.is_object()) throw ApiException(api_texts::invalidResponse);
    return value;
}

Json readSessionRecord(const QByteArray& saved) {
    Json record = json::parse(saved);
    if (!record.is_object()) throw TypeError(QStringLiteral("saved session is not an object"));
    return record;
}

proof::Search readChallenge(const Json& challenge, unsigned threads) {
    const qint64 difficulty = json::requireInteger(challenge, "difficulty");
    // The range is checked on the 64-bit value before the cast to int, so an out-of-range
    // difficulty is refused rather than truncated.
    if (difficulty < proof::kMinDifficulty || difficulty > proof::kMaxDifficulty)
        throw FormatError(api_texts::unsupportedDifficulty);
    return {challengeIdText(challenge), static_cast<int>(difficulty), threads};
}

QList<Endpoint> readCatalog(const Json& answer) {
    // Only the operational source is read; elements are appended in the order received.
    if (!json::isText(json::valueOf(answer, "source"), "operational"))
        throw FormatError(api_texts::unexpectedCatalog);
    const Json& elements = json::valueOf(answer, "endpoints");
    if (!elements.is_array()) throw TypeError(QStringLiteral("\"endpoints\" is not an array"));
    QList<Endpoint> endpoints;
    for (const Json& element : elements) {
        if (!element.is_object())
            throw TypeError(QStringLiteral("catalog element is not an object"));
        endpoints.append(Endpoint::fromJson(element));
    }
    return endpoints;
}

} // namespace vell
