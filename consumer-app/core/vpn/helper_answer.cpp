/*
 * Turns one helper answer line into its status object, and a status object into a VpnStatus
 * through its conversion to a QVariant map.
 */
#include "vpn/helper_answer.h"

#include "errors.h"
#include "json_variant.h"
#include "vpn/transport_texts.h"

namespace vell {

Json readHelperAnswer(const QByteArray& line) {
    const Json response = json::parse(line);
    if (!response.is_object())
        throw FormatError(QStringLiteral("tunnel helper response is not an object"));
    // Any "ok" that json::isTrue does not accept is a reported failure, checked before the status
    // is looked at.
    if (!json::isTrue(json::valueOf(response, "ok")))
        throw StateError(transport_texts::operationFailed);
    Json status = json::valueOf(response, "status");
    if (!status.is_object()) throw TypeError(QStringLiteral("\"status\" is not an object"));
    return status;
}

VpnStatus readHelperStatus(const Json& status) {
    if (!status.is_object()) throw TypeError(QStringLiteral("helper status is not an object"));
    return VpnStatus::fromMap(json::toVariant(status).toMap());
}

} // namespace vell
