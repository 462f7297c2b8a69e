/*
 * Converts a Json tree into QVariant values for the channel codec, recursing once per level. For
 * values from parse, kMaxDepth bounds that recursion.
 */
#include "json_variant.h"

#include "errors.h"

#include <QVariantList>
#include <QVariantMap>

namespace vell::json {

QVariant toVariant(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return QVariant::fromValue(nullptr);
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_unsigned:
        // Unsigned values up to the qint64 maximum become qint64, so small numbers get one type
        // however the parser stored them; 2^63 stays quint64.
        if (isInteger(value)) return QVariant::fromValue(value.get<qint64>());
        return QVariant::fromValue(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return toQString(value);
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(static_cast<qsizetype>(value.size()));
        for (const Json& item : value)
            list.append(toVariant(item));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        // QVariantMap holds one value per key, in key order.
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return map;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    // Reached only for binary and discarded values.
    throw TypeError(QStringLiteral("JSON value has no channel form"));
}

} // namespace vell::json
