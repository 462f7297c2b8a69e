/*
 * Checks a Shield policy and the peer's address and DNS against fixed rules, and returns a
 * ShieldProtection only when every rule holds; any failed rule throws ProtectionException through
 * require. The address must be a private IPv4 /32 host. The policy's DNS and the peer's DNS must
 * each be exactly that subnet's .1 gateway. The category set must be exact, and three policy
 * timestamps must be fresh relative to now.
 */
#include "protection.h"

#include "errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace vell {

namespace {

constexpr const char* kShieldId = "vellvpn-shield-v1";
constexpr QStringView kSnapshotPattern = u"[0-9a-f]{64}"; // the whole text
constexpr qint64 kCheckedFutureSlack = 5;
// All windows are in seconds; the source may be up to a week old (604800 s).
constexpr qint64 kCheckedMaxAge = 30;
constexpr qint64 kValidityAfterCheck = 60;
constexpr qint64 kSourceFutureSlack = 5;
constexpr qint64 kSourceMaxAge = 604'800;

void require(bool rule) {
    if (!rule) throw ProtectionException();
}

// Only a one-element array holding exactly the gateway text passes; two entries fail even if both
// are the gateway.
bool isOnlyGateway(const Json& list, const QString& gateway) {
    return list.is_array() && list.size() == 1 && list[0].is_string() &&
           json::toQString(list[0]) == gateway;
}

// Five strings whose set equals the expected set. A duplicate shrinks the set and fails, e.g. five
// entries with "tor" twice give only four distinct names.
bool hasTheFiveCategories(const Json& categories) {
    static const QSet<QString> expected{"adult", "gambling", "malware", "phishing", "tor"};
    if (!categories.is_array() || categories.size() != 5) return false;
    QSet<QString> seen;
    for (const Json& category : categories) {
        if (!category.is_string()) return false;
        seen.insert(json::toQString(category));
    }
    return seen == expected;
}

qint64 integerOf(const Json& policy, const char* key) {
    const Json& value = json::valueOf(policy, key);
    require(json::isInteger(value));
    return value.get<qint64>();
}

} // namespace

ShieldProtection ShieldProtection::verify(const Json& policy, const Json& peerDns,
                                          const Json& address) {
    // Milliseconds divided by 1000 gives whole seconds since the epoch.
    return verify(policy, peerDns, address, QDateTime::currentMSecsSinceEpoch() / 1000);
}

ShieldProtection ShieldProtection::verify(const Json& policy, const Json& peerDns,
                                          const Json& addressValue, qint64 now) {
    require(policy.is_object());
    require(json::isText(json::valueOf(policy, "id"), kShieldId));
    require(json::isTrue(json::valueOf(policy, "required")));
    require(json::isTrue(json::valueOf(policy, "ready")));

    require(addressValue.is_string());
    const QString address = json::toQString(addressValue);
    const QStringList parts = address.section(QLatin1Char('/'), 0, 0).split(QLatin1Char('.'));
    require(parts.size() == 4);
    require(address.endsWith(QStringLiteral("/32")));
    std::array<int, 4> octets{};
    for (qsizetype i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        // One to three ASCII digits, so signs such as "+1" are refused before toInt sees them.
        bool digitsOnly = !part.isEmpty() && part.size() <= 3;
        for (const QChar c : part)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        require(digitsOnly);
        const int value = part.toInt();
        require(value <= 255);
        octets[static_cast<std::size_t>(i)] = value;
    }
    const QString gateway = parts.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".1");
    const bool privateRange = octets[0] == 10 ||
                              (octets[0] == 172 && octets[1] >= 16 && octets[1] <= 31) ||
                              (octets[0] == 192 && octets[1] == 168);
    require(privateRange);
    // Host octet 2 to 254, so the address can never be the .1 gateway itself.
    require(octets[3] >= 2 && octets[3] <= 254);
    // The round trip refuses leading zeros: "010" parses to 10 but prints as "10".
    for (qsizetype i = 0; i < 4; ++i)
        require(parts[i] == QString::number(octets[static_cast<std::size_t>(i)]));

    require(isOnlyGateway(peerDns, gateway));
    require(isOnlyGateway(json::valueOf(policy, "dns"), gateway));
    require(hasTheFiveCategories(json::valueOf(policy, "categories")));

    static const QRegularExpression snapshotPattern(
        QRegularExpression::anchoredPattern(kSnapshotPattern));
    const Json& snapshot = json::valueOf(policy, "snapshot");
    require(snapshot.is_string() && snapshotPattern.match(json::toQString(snapshot)).hasMatch());
    const qint64 checkedAt = integerOf(policy, "checked_at");
    const qint64 validUntil = integerOf(policy, "valid_until");
    const qint64 sourceFetchedAt = integerOf(policy, "source_fetched_at");

    // With now = 1000, checkedAt must lie in 970..1005, validUntil in 1001..checkedAt+60, and
    // sourceFetchedAt in 1000-604800..1005.
    require(now - kCheckedMaxAge <= checkedAt && checkedAt <= now + kCheckedFutureSlack);
    require(now < validUntil && validUntil <= checkedAt + kValidityAfterCheck);
    require(now - kSourceMaxAge <= sourceFetchedAt && sourceFetchedAt <= now + kSourceFutureSlack);
    return ShieldProtection();
}

} // namespace vell
