/*
 * Builds a VpnStatus from a loosely typed map. Phase is required text naming a VpnPhase. Message,
 * endpoint_id and handshake_at may be absent or null, but when present they must have the right
 * type, or TypeError is thrown.
 */
#include "vpn_status.h"

#include "enum_names.h"

namespace vell {

namespace {

// A key missing from the map gives an invalid QVariant; an explicit null counts the same.
bool absent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

std::optional<QString> optionalText(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    if (absent(value)) return std::nullopt;
    // Only a real string passes; a number is not converted to text.
    if (value.typeId() != QMetaType::QString)
        throw TypeError(QStringLiteral("\"%1\" is not a text").arg(key));
    return value.toString();
}

std::optional<qint64> optionalInteger(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    if (absent(value)) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    // Unsigned values are returned only when the conversion reports success and the result is
    // non-negative; anything else falls through to the TypeError.
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        bool fits = false;
        const qint64 number = value.toLongLong(&fits);
        if (fits && number >= 0) return number;
        break;
    }
    default:
        break;
    }
    throw TypeError(QStringLiteral("\"%1\" is not an integer").arg(key));
}

} // namespace

VpnPhase vpnPhaseFromName(const QString& name) {
    return enumFromName<VpnPhase>(kVpnPhaseNames, name);
}

QString vpnPhaseName(VpnPhase phase) {
    return enumName(kVpnPhaseNames, phase);
}

VpnStatus VpnStatus::fromMap(const QVariantMap& map) {
    const QVariant phase = map.value(QStringLiteral("phase"));
    // The type is checked before the name lookup, so a non-text phase is a TypeError while an
    // unknown name is an ArgumentError.
    if (absent(phase) || phase.typeId() != QMetaType::QString)
        throw TypeError(QStringLiteral("\"phase\" is not a text"));
    VpnStatus status;
    status.phase = vpnPhaseFromName(phase.toString());
    status.message = optionalText(map, QStringLiteral("message"));
    status.endpointId = optionalText(map, QStringLiteral("endpoint_id"));
    status.handshakeAt = optionalInteger(map, QStringLiteral("handshake_at"));
    return status;
}

} // namespace vell
