/*
 * Works on the controller's endpoint maps as QVariant values, reading each field by key through
 * text(). matching keeps rows by the search text and the category a filter label stands for, and
 * summary counts the rows and their countries. place and availability build each row's two
 * subtitle lines. Labels map to categories through kFilters, in its order.
 */
#include "location_listing.h"

#include "locations_texts.h"
#include "models/endpoint.h"
#include "models/enum_names.h"

#include <QSet>

namespace vell {

namespace texts = locations_texts;

namespace {

QString text(const QVariantMap& row, const char* key) {
    // A missing key gives an invalid QVariant, whose string is empty, so absent fields read as
    // empty text.
    return row.value(QLatin1String(key)).toString();
}

QString counted(qsizetype count, const char* one, const char* many) {
    // Only a count of 1 takes `one`; every other count, 0 included, takes `many`, e.g. "0
    // locations".
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

// The category a filter keeps, or an empty text for every category.
QString categoryOf(const QString& filter) {
    // Labels compare exactly, case included. The first label's null category and any unknown label
    // both give an empty text, which keeps every row; e.g. "Everyday" gives "General".
    for (const texts::Filter& f : texts::kFilters)
        if (filter == QString::fromUtf8(f.label))
            return f.category ? QString::fromUtf8(f.category) : QString();
    return {};
}

} // namespace

QStringList LocationListing::filterLabels() {
    QStringList labels;
    for (const texts::Filter& f : texts::kFilters)
        labels.append(QString::fromUtf8(f.label));
    return labels;
}

QString LocationListing::defaultFilter() {
    return QString::fromUtf8(texts::kFilters.front().label);
}

QVariantList LocationListing::matching(const QVariantList& endpoints, const QString& search,
                                       const QString& filter) {
    // An empty query is contained in every text, so a blank or all-space search keeps every row.
    const QString query = search.trimmed().toLower();
    const QString category = categoryOf(filter);
    QVariantList rows;
    for (const QVariant& endpoint : endpoints) {
        const QVariantMap row = endpoint.toMap();
        // Both sides are lower-cased, so "fr" matches a code FR as well as any city or country
        // containing those letters.
        const QString searched = QStringList{text(row, "city"), text(row, "country"),
                                             text(row, "countryCode"), text(row, "category")}
                                     .join(QLatin1Char(' '))
                                     .toLower();
        if (!searched.contains(query)) continue;
        // The category compares the raw catalog text exactly, without lower-casing.
        if (!category.isEmpty() && text(row, "category") != category) continue;
        rows.append(row);
    }
    return rows;
}

QString LocationListing::summary(const QVariantList& rows) {
    // Codes count as written: "FR" and "fr" are two countries, and rows without a code add one
    // empty entry.
    QSet<QString> countries;
    for (const QVariant& row : rows)
        countries.insert(text(row.toMap(), "countryCode"));
    return counted(rows.size(), texts::kLocation, texts::kLocations) +
           QString::fromUtf8(texts::kSeparator) +
           counted(countries.size(), texts::kCountry, texts::kCountries);
}

QString LocationListing::place(const QVariantMap& row) {
    const QString category = text(row, "category");
    // Only General is renamed; e.g. France with General gives "France · Everyday", with Gaming
    // "France · Gaming".
    const QString shown = category == QLatin1String(texts::kGeneralCategory)
                              ? QString::fromUtf8(texts::kGeneralShownAs)
                              : category;
    return text(row, "country") + QString::fromUtf8(texts::kSeparator) + shown;
}

const char* LocationListing::_availabilityLabel(const QVariantMap& row) {
    // The state arrives as a name; a name findEnum does not find, or a missing one, falls back to
    // offline.
    const std::optional<EndpointState> state =
        findEnum<EndpointState>(kEndpointStateNames, text(row, "state"));
    switch (state.value_or(EndpointState::offline)) {
    case EndpointState::planned:
        return texts::kPlanned;
    case EndpointState::provisioning:
        return texts::kProvisioning;
    case EndpointState::healthy:
        // A missing verifiedOnline reads as false, so such a healthy row shows as not verified.
        return row.value(QStringLiteral("verifiedOnline")).toBool() ? texts::kAvailable
                                                                    : texts::kNotVerified;
    case EndpointState::degraded:
        return texts::kDegraded;
    case EndpointState::offline:
        return texts::kOffline;
    case EndpointState::mock:
        return texts::kMock;
    }
    // Reached only for a state value outside the listed cases.
    return texts::kOffline;
}

QString LocationListing::availability(const QVariantMap& row, const QString& suggestedEndpointId) {
    QString line = QString::fromUtf8(_availabilityLabel(row));
    // The row's id must equal a non-empty suggested id; e.g. "Available · Suggested".
    if (!suggestedEndpointId.isEmpty() && text(row, "id") == suggestedEndpointId)
        line += QString::fromUtf8(texts::kSeparator) + QString::fromUtf8(texts::kSuggested);
    return line;
}

} // namespace vell
