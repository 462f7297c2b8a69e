/*
 * Builds a row's texts straight from an Endpoint for the list model: the place line, the
 * availability line with an optional suggested mark, and the page's summary. It uses the fixed
 * strings and separator from locations_texts.
 */
#include "location_row_texts.h"

#include "locations_texts.h"

namespace vell {

namespace texts = locations_texts;

namespace {

const char* availabilityLabel(const Endpoint& endpoint) {
    // A healthy endpoint splits on verifiedOnline; the return after the switch covers a state
    // value outside the listed ones.
    switch (endpoint.state) {
    case EndpointState::planned:
        return texts::kPlanned;
    case EndpointState::provisioning:
        return texts::kProvisioning;
    case EndpointState::healthy:
        return endpoint.verifiedOnline ? texts::kAvailable : texts::kNotVerified;
    case EndpointState::degraded:
        return texts::kDegraded;
    case EndpointState::offline:
        return texts::kOffline;
    case EndpointState::mock:
        return texts::kMock;
    }
    return texts::kOffline;
}

QString counted(int count, const char* one, const char* many) {
    // Only a count of 1 takes the singular; 0 and every other count take the plural.
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

} // namespace

QString locationPlace(const Endpoint& endpoint) {
    // Only the General category is shown under another name; every other category appears as
    // written.
    const QString shown = endpoint.category == QLatin1String(texts::kGeneralCategory)
                              ? QString::fromUtf8(texts::kGeneralShownAs)
                              : endpoint.category;
    return endpoint.country + QString::fromUtf8(texts::kSeparator) + shown;
}

// The caller decides the suggestion; EndpointModel passes whether the id equals a set suggested
// id.
QString locationAvailability(const Endpoint& endpoint, bool suggested) {
    QString line = QString::fromUtf8(availabilityLabel(endpoint));
    if (suggested)
        line += QString::fromUtf8(texts::kSeparator) + QString::fromUtf8(texts::kSuggested);
    return line;
}

// E.g. 3 and 1 give "3 locations · 1 country".
QString locationsSummary(int locations, int countries) {
    return counted(locations, texts::kLocation, texts::kLocations) +
           QString::fromUtf8(texts::kSeparator) +
           counted(countries, texts::kCountry, texts::kCountries);
}

} // namespace vell
