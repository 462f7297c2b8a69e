#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vell {

// The service's JSON as decoded: strict UTF-8, any value at the top, and integers kept apart
// from fractions (Qt's JSON types fold 5.0 into 5, which the rules on integers cannot allow).
using Json = nlohmann::json;

namespace json {

// Key-by-key reads with type checks; a wrong or missing value is a TypeError.
const Json& require(const Json& object, const char* key);
QString requireString(const Json& object, const char* key);
qint64 requireInteger(const Json& object, const char* key);

// Absent or null gives none; any other non-text value is a TypeError.
std::optional<QString> optionalString(const Json& object, const char* key);

// The value under key, or null when the object has no such key (or is not an object).
const Json& valueOf(const Json& object, const char* key);

// True only for the JSON boolean true.
bool isTrue(const Json& value);
bool isInteger(const Json& value);
bool isText(const Json& value, const char* text);

QString toQString(const Json& string);

// Arrays and objects nested deeper than this are malformed: copying, dumping and converting a
// value recurse once per level. The service's answers and the app's own files hold three.
inline constexpr int kMaxDepth = 32;

// Malformed UTF-8 or JSON, a number beyond the range of a double, and nesting deeper than
// kMaxDepth are a FormatError.
Json parse(const QByteArray& bytes);
QByteArray dump(const Json& value);

} // namespace json
} // namespace vell
