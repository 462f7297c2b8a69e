/*
 * Reads the service's JSON with nlohmann::json. parse turns bytes into a Json tree under a nesting
 * limit and maps library failures to FormatError. The key readers check type and presence and
 * throw TypeError. dump writes a value back to bytes through a wiping buffer.
 */
#include "json_read.h"

#include "errors.h"
#include "security/wiping_sink.h"

#include <limits>
#include <new>
#include <ostream>

namespace vell::json {

namespace {

// Shared null, returned by reference for missing keys, so callers need no owned value.
const Json& nullJson() {
    static const Json null;
    return null;
}

} // namespace

// Never throws: a non-object and an absent key both give null, which looks the same as an explicit
// null.
const Json& valueOf(const Json& object, const char* key) {
    if (!object.is_object()) return nullJson();
    const auto it = object.find(key);
    return it == object.end() ? nullJson() : *it;
}

const Json& require(const Json& object, const char* key) {
    if (!object.is_object()) throw TypeError(QStringLiteral("not an object"));
    const auto it = object.find(key);
    if (it == object.end()) throw TypeError(QStringLiteral("missing \"%1\"").arg(key));
    return *it;
}

QString toQString(const Json& string) {
    return QString::fromStdString(string.get_ref<const std::string&>());
}

// A present null is not a text and throws, unlike in optionalString.
QString requireString(const Json& object, const char* key) {
    const Json& value = require(object, key);
    if (!value.is_string()) throw TypeError(QStringLiteral("\"%1\" is not a text").arg(key));
    return toQString(value);
}

// Unsigned values above the qint64 maximum, for example 2^63, are not integers here, so
// requireInteger's get<qint64> cannot wrap; floats such as 5.0 are never integers.
bool isInteger(const Json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    return value.is_number_integer();
}

qint64 requireInteger(const Json& object, const char* key) {
    const Json& value = require(object, key);
    if (!isInteger(value)) throw TypeError(QStringLiteral("\"%1\" is not an integer").arg(key));
    return value.get<qint64>();
}

std::optional<QString> optionalString(const Json& object, const char* key) {
    const Json& value = valueOf(object, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw TypeError(QStringLiteral("\"%1\" is not a text").arg(key));
    return toQString(value);
}

bool isTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

bool isText(const Json& value, const char* text) {
    return value.is_string() && value.get_ref<const std::string&>() == text;
}

Json parse(const QByteArray& bytes) {
    // Called with the number of arrays and objects around the one that starts.
    const Json::parser_callback_t withinDepth = [](int depth, Json::parse_event_t event, Json&) {
        // depth counts the enclosing containers, so the 33rd nested container (depth 32) is the
        // first one rejected.
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw FormatError(QStringLiteral("JSON nested too deeply"));
        return true;
    };
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd(), withinDepth);
    } catch (const Json::parse_error&) {
        throw FormatError(QStringLiteral("malformed JSON or UTF-8"));
    } catch (const Json::out_of_range&) { // a number beyond the range of a double
        throw FormatError(QStringLiteral("JSON number out of range"));
    }
}

QByteArray dump(const Json& value) {
    // Into a buffer that wipes what it leaves behind: the text may hold the device's key.
    WipingSink sink;
    std::ostream out(&sink);
    out << value;
    // A stream failure while writing is reported as bad_alloc.
    if (!out) throw std::bad_alloc();
    return sink.take();
}

} // namespace vell::json
