#pragma once

#include "json_read.h"

#include <QVariant>

namespace vell::json {

// The channel codec's form of a JSON value: null as a null QVariant, integers as qint64 (or
// quint64 beyond its range), fractions as double, objects as QVariantMap and arrays as
// QVariantList. Binary values have no such form and are a TypeError.
QVariant toVariant(const Json& value);

} // namespace vell::json
