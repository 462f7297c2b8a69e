/*
 * Tests the app's data models and JSON helpers: Endpoint read from a catalog element, enumeration
 * positions, names and titles, VpnStatus read from a decoded map, and the strict rules of
 * json::parse and json::requireInteger. Throughout, a wrong type raises TypeError, an unknown or
 * differently capitalised name raises ArgumentError, and malformed JSON text raises FormatError.
 */
#include "errors.h"
#include "json_read.h"
#include "models/appearance.h"
#include "models/endpoint.h"
#include "models/persona.h"
#include "models/vpn_status.h"

#include <gtest/gtest.h>

using namespace vell;

namespace {

// A complete, valid catalog element; each test copies it and alters one field, so a failure points
// at that field.
Json catalogElement() {
    return json::parse(R"({"id":"vpn-privacy-ca","city":"Toronto","country":"Canada",
        "country_code":"CA","region":"Americas","category":"Privacy","status":"healthy",
        "verified_online":true})");
}

} // namespace

// location() joins city and country with ", ", and for a non-mock state availability() is the
// state's name.
TEST(Endpoint, ReadsEveryFieldAndDerivesTexts) {
    const Endpoint endpoint = Endpoint::fromJson(catalogElement());
    EXPECT_EQ(endpoint.id, "vpn-privacy-ca");
    EXPECT_EQ(endpoint.countryCode, "CA");
    EXPECT_EQ(endpoint.category, "Privacy");
    EXPECT_EQ(endpoint.state, EndpointState::healthy);
    EXPECT_TRUE(endpoint.verifiedOnline);
    EXPECT_EQ(endpoint.location(), "Toronto, Canada");
    EXPECT_EQ(endpoint.availability(), "healthy");
}

// Only a JSON boolean true sets verifiedOnline. The string "true", 1, null, false and a missing
// key all leave it false rather than throwing.
TEST(Endpoint, VerifiedOnlyByBooleanTrue) {
    for (const char* value : {R"("true")", "1", "null", "false"}) {
        Json object = catalogElement();
        object["verified_online"] = json::parse(value);
        EXPECT_FALSE(Endpoint::fromJson(object).verifiedOnline) << value;
    }
    Json object = catalogElement();
    object.erase("verified_online");
    EXPECT_FALSE(Endpoint::fromJson(object).verifiedOnline);
}

// The mock state is shown as "Preview" instead of its name.
TEST(Endpoint, AvailabilityNamesTheStateOrPreview) {
    Json object = catalogElement();
    object["status"] = "offline";
    EXPECT_EQ(Endpoint::fromJson(object).availability(), "offline");
    object["status"] = "mock";
    EXPECT_EQ(Endpoint::fromJson(object).availability(), "Preview");
}

// A status name is matched case-sensitively, so "Healthy" is an unknown name, while a number is a
// wrong type.
TEST(Endpoint, StatusMustBeAnExactName) {
    Json object = catalogElement();
    object["status"] = "Healthy";
    EXPECT_THROW(Endpoint::fromJson(object), ArgumentError);
    object["status"] = 2;
    EXPECT_THROW(Endpoint::fromJson(object), TypeError);
}

// Each required text throws TypeError whether it is missing or null, but an empty string is
// accepted as it is.
TEST(Endpoint, RequiredTextsIncludingRegion) {
    for (const char* key : {"id", "city", "country", "country_code", "region", "category"}) {
        Json missing = catalogElement();
        missing.erase(key);
        EXPECT_THROW(Endpoint::fromJson(missing), TypeError) << key;
        Json null = catalogElement();
        null[key] = nullptr;
        EXPECT_THROW(Endpoint::fromJson(null), TypeError) << key;
    }
    Json empty = catalogElement();
    empty["country_code"] = "";
    EXPECT_EQ(Endpoint::fromJson(empty).countryCode, "");
}

// Pins the numeric positions of two enumerators, mock at 5 and error at 6. Name lookups are
// case-sensitive, and a failed lookup reports the message checked below.
TEST(Enumerations, PositionsNamesAndTexts) {
    EXPECT_EQ(static_cast<int>(EndpointState::mock), 5);
    EXPECT_EQ(static_cast<int>(VpnPhase::error), 6);
    EXPECT_EQ(vpnPhaseName(VpnPhase::awaitingPermission), "awaitingPermission");
    EXPECT_EQ(personaFromName("calls"), Persona::calls);
    EXPECT_EQ(personaTitle(Persona::calls), "Calls & access");
    EXPECT_EQ(suggestedEndpointId(Persona::everyday), "vpn-streaming-nl");
    EXPECT_EQ(suggestedEndpointId(Persona::gaming), "vpn-gaming-sg");
    EXPECT_EQ(appearanceFromName("dark"), AppAppearance::dark);
    EXPECT_EQ(appearanceTitle(AppAppearance::system), "Use device setting");
    try {
        appearanceFromName("Dark");
        FAIL() << "a different capitalisation parsed";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.text(), "No enum value with that name");
    }
}

// isEstablished() depends on whether handshake_at is present, not on its value, so 0 counts as
// established.
TEST(VpnStatus, EstablishedNeedsAHandshakeTimeOfAnyValue) {
    const VpnStatus installed = VpnStatus::fromMap({{"phase", "connected"}});
    EXPECT_EQ(installed.phase, VpnPhase::connected);
    EXPECT_FALSE(installed.isEstablished());
    const VpnStatus zero = VpnStatus::fromMap({{"phase", "connected"}, {"handshake_at", 0}});
    EXPECT_TRUE(zero.isEstablished());
    EXPECT_EQ(zero.handshakeAt, 0);
}

// A null endpoint_id reads as absent, an unknown key such as "other" is ignored, and handshake_at
// keeps a value beyond the 32-bit range.
TEST(VpnStatus, ReadsOptionalFieldsFromDecodedJson) {
    const QVariantMap map{{"phase", "error"},
                          {"message", "Stopped."},
                          {"endpoint_id", QVariant::fromValue(nullptr)},
                          {"handshake_at", qlonglong(1767225600000)},
                          {"other", QVariantList{1}}};
    const VpnStatus status = VpnStatus::fromMap(map);
    EXPECT_EQ(status.phase, VpnPhase::error);
    EXPECT_EQ(status.message, "Stopped.");
    EXPECT_FALSE(status.endpointId.has_value());
    EXPECT_EQ(status.handshakeAt, 1767225600000);
}

// phase is required and must be a known name given as a string. handshake_at must be an integer,
// so even 5.0 is refused, and message and endpoint_id must be strings.
TEST(VpnStatus, RejectsWrongTypesAndUnknownPhases) {
    const QVariant null = QVariant::fromValue(nullptr);
    EXPECT_THROW(VpnStatus::fromMap({}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", null}}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", 3}}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", "stopping"}}), ArgumentError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", "connected"}, {"handshake_at", 1.5}}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", "connected"}, {"handshake_at", 5.0}}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", "connected"}, {"handshake_at", "1"}}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", "error"}, {"message", 7}}), TypeError);
    EXPECT_THROW(VpnStatus::fromMap({{"phase", "error"}, {"endpoint_id", true}}), TypeError);
}

// 5.0 and 5e0 count as fractions even though they are whole. 9223372036854775808 is one past the
// largest signed 64-bit value, so it is refused instead of wrapping.
TEST(Json, KeepsIntegersApartFromFractions) {
    const Json object = json::parse(R"({"a":5,"b":5.0,"c":5e0,"d":-7,"e":9223372036854775808})");
    EXPECT_EQ(json::requireInteger(object, "a"), 5);
    EXPECT_EQ(json::requireInteger(object, "d"), -7);
    EXPECT_THROW(json::requireInteger(object, "b"), TypeError);
    EXPECT_THROW(json::requireInteger(object, "c"), TypeError);
    EXPECT_THROW(json::requireInteger(object, "e"), TypeError);
}

// Exactly one JSON value is accepted, with white space around it allowed. A lone lead byte
// ("\xc3") or an invalid byte ("\xff"), empty or blank input, unbalanced brackets, and trailing
// text or a second value are all FormatErrors.
TEST(Json, StrictUtf8AndSingleValues) {
    EXPECT_TRUE(json::parse("null").is_null());
    EXPECT_TRUE(json::parse(" [1] ").is_array());
    EXPECT_EQ(json::toQString(json::parse("\"caf\xc3\xa9\"")), QString::fromUtf8("caf\xc3\xa9"));
    for (const char* bad : {"\"\xc3\"", "\"\xff\"", "{", "1,2", "]", "", " ", "{}}", "[1],[2"})
        EXPECT_THROW(json::parse(bad), FormatError) << bad;
}

// The largest finite double parses exactly. A number that would overflow a double is refused, even
// when it is nested inside an array or an object.
TEST(Json, NumbersBeyondTheRangeOfADoubleAreMalformed) {
    EXPECT_EQ(json::parse("1.7976931348623157e308").get<double>(), 1.7976931348623157e308);
    for (const char* huge : {"1e400", "[-1e400]", "{\"n\":1.5e38441}"})
        EXPECT_THROW(json::parse(huge), FormatError) << huge;
}

// Nesting is bounded when read, so that copying, dumping and converting a value never recurse
// deeper than the limit.
TEST(Json, NestingDeeperThanTheLimitIsAFormatError) {
    const auto inArrays = [](int depth, const QByteArray& inner) {
        return QByteArray("[").repeated(depth) + inner + QByteArray("]").repeated(depth);
    };
    const auto inObjects = [](int depth, const QByteArray& inner) {
        return QByteArray("{\"x\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
    };
    // The three deepest cases sit exactly at the limit: limit arrays; limit objects around a
    // number; and limit/2 arrays around limit/2 - 1 objects around {}, which also makes limit
    // levels. Each one dumps back to the same text.
    const int limit = json::kMaxDepth;
    for (const QByteArray& deepest : {inArrays(limit, ""), inObjects(limit, "1"),
                                      inArrays(limit / 2, inObjects(limit / 2 - 1, "{}"))})
        EXPECT_EQ(json::dump(json::parse(deepest)), deepest);
    // 20,000 nested arrays inside one object, far past the limit. The other cases are one level
    // too deep: for example, limit objects around [] add a single array level.
    const QByteArray hostileAnswer = inObjects(1, inArrays(20'000, "")); // 40 KB
    for (const QByteArray& deeper : {inArrays(limit + 1, ""), inObjects(limit, "[]"),
                                     inObjects(limit + 1, "1"), hostileAnswer})
        EXPECT_THROW(json::parse(deeper), FormatError) << deeper.size();
}
