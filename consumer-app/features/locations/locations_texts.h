#pragma once

#include "qml_constant.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace vell {

namespace locations_texts {
inline constexpr char kTitle[] = "Choose a location";
inline constexpr char kIntroduction[] = "Find a country or city that works for you.";
inline constexpr char kSearchHint[] = "Search countries or cities";
inline constexpr char kClearSearch[] = "Clear search";
inline constexpr char kTryAgain[] = "Try again";
inline constexpr char kPullHint[] = "Pull down to update server availability.";
inline constexpr char kEmptyTitle[] = "No locations found";
inline constexpr char kEmptyText[] = "Try another country or city, or clear the filters.";
inline constexpr char kClearFilters[] = "Clear filters";
// In place of the empty state while consent is missing: no catalog is loaded before it.
inline constexpr char kConsentTitle[] = "Consent needed";
inline constexpr char kConsentText[] = "Locations load once you agree to how the VPN uses data.";
inline constexpr char kReviewConsent[] = "Review and agree";

// The filter chips in their order: the label shown and the catalog category it keeps (none for
// the first, which keeps every category).
struct Filter {
    const char* label;
    const char* category;
};
inline constexpr std::array kFilters{
    Filter{"All", nullptr},        Filter{"Gaming", "Gaming"},
    Filter{"Privacy", "Privacy"},  Filter{"Calls & access", "Calls & access"},
    Filter{"Everyday", "General"},
};
// Chips carry this key prefix followed by their label.
inline constexpr char kFilterKeyPrefix[] = "filter-";

// The catalog category shown under another name; every other one is shown as it stands.
inline constexpr char kGeneralCategory[] = "General";
inline constexpr char kGeneralShownAs[] = "Everyday";

// Availability of a row by endpoint state; a healthy one also by whether it was verified online.
inline constexpr char kPlanned[] = "Coming soon";
inline constexpr char kProvisioning[] = "Preparing";
inline constexpr char kAvailable[] = "Available";
inline constexpr char kNotVerified[] = "Not verified";
inline constexpr char kDegraded[] = "Limited availability";
inline constexpr char kOffline[] = "Unavailable";
inline constexpr char kMock[] = "Preview";

inline constexpr char kSeparator[] = " \u00b7 ";
inline constexpr char kSuggested[] = "Suggested";
inline constexpr char kLocation[] = "location";
inline constexpr char kLocations[] = "locations";
inline constexpr char kCountry[] = "country";
inline constexpr char kCountries[] = "countries";
} // namespace locations_texts

// The locations page's fixed texts, for QML.
class LocationsTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELL_QML_TEXT(title, locations_texts::kTitle)
    VELL_QML_TEXT(introduction, locations_texts::kIntroduction)
    VELL_QML_TEXT(searchHint, locations_texts::kSearchHint)
    VELL_QML_TEXT(clearSearch, locations_texts::kClearSearch)
    VELL_QML_TEXT(tryAgain, locations_texts::kTryAgain)
    VELL_QML_TEXT(pullHint, locations_texts::kPullHint)
    VELL_QML_TEXT(emptyTitle, locations_texts::kEmptyTitle)
    VELL_QML_TEXT(emptyText, locations_texts::kEmptyText)
    VELL_QML_TEXT(clearFilters, locations_texts::kClearFilters)
    VELL_QML_TEXT(consentTitle, locations_texts::kConsentTitle)
    VELL_QML_TEXT(consentText, locations_texts::kConsentText)
    VELL_QML_TEXT(reviewConsent, locations_texts::kReviewConsent)
    VELL_QML_TEXT(filterKeyPrefix, locations_texts::kFilterKeyPrefix)
    VELL_QML_TEXT(defaultFilter, locations_texts::kFilters.front().label)
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)

public:
    using QObject::QObject;

    static QStringList filterLabels() {
        QStringList labels;
        for (const locations_texts::Filter& filter : locations_texts::kFilters)
            labels.append(QString::fromUtf8(filter.label));
        return labels;
    }
};

} // namespace vell
