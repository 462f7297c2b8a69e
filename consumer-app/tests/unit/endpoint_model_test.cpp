/*
 * Tests for EndpointModel, which turns the catalog into list rows, and EndpointFilterModel, which
 * shows the rows that match a search and a category chip. Each test loads the catalog into the
 * model with setEndpoints and then checks what the filter model shows, what each row's roles say,
 * and which signals fire. The fixture connects the filter model to the model, so any change to the
 * catalog, selection or suggestion reaches the rows the page shows. The tests cover matching and
 * counts, clearing in one pass, row texts, per-row updates and in-place catalog changes without a
 * reset.
 */
#include "endpoint_filter_model.h"
#include "endpoint_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace vell {
namespace {

// Defaults give a healthy row that is online. vpn-gaming-de alone passes false for online, and the
// text test expects "Not verified" for it.
Endpoint endpoint(const char* id, const char* city, const char* country, const char* code,
                  const char* category, EndpointState state = EndpointState::healthy,
                  bool online = true) {
    return {id, city, country, code, category, state, online};
}

// Every row state, two rows in one country, a General row and a category no chip names.
QList<Endpoint> catalog() {
    using S = EndpointState;
    // The tests index rows by this order. Countries are counted by code, so DE twice plus JP and
    // jp gives 8 countries for 9 locations.
    return {
        endpoint("vpn-gaming-sg", "Singapore", "Singapore", "SG", "Gaming"),
        endpoint("vpn-gaming-de", "Frankfurt", "Germany", "DE", "Gaming", S::healthy, false),
        endpoint("vpn-general-de", "Berlin", "Germany", "DE", "General", S::degraded),
        endpoint("vpn-privacy-ca", "Toronto", "Canada", "CA", "Privacy"),
        endpoint("vpn-calls-in", "Mumbai", "India", "IN", "Calls & access", S::provisioning),
        endpoint("vpn-streaming-us", "New York", "United States", "US", "Streaming", S::offline),
        endpoint("vpn-preview-br", "Sao Paulo", "Brazil", "BR", "Preview", S::mock),
        endpoint("vpn-gaming-jp", "Tokyo", "Japan", "JP", "Gaming", S::planned),
        // Same code in another case: a country of its own.
        endpoint("vpn-privacy-jp", "Osaka", "Japan", "jp", "Privacy"),
    };
}

// Reads the id role of each top-level row in column 0, so it works on both models and compares
// order as well as membership.
QStringList ids(const QAbstractItemModel& model) {
    QStringList found;
    for (int row = 0; row < model.rowCount(); ++row)
        found.append(model.index(row, 0).data(EndpointModel::EndpointIdRole).toString());
    return found;
}

// The expected side of the comparison, taken straight from the data.
QStringList ids(const QList<Endpoint>& endpoints) {
    QStringList found;
    for (const Endpoint& e : endpoints)
        found.append(e.id);
    return found;
}

QString text(const QAbstractItemModel& model, int row, EndpointModel::Role role) {
    return model.index(row, 0).data(role).toString();
}

// The catalog's model and the page's rows over it, both checked by Qt's model tester on every
// change.
class EndpointModelTest : public ::testing::Test {
protected:
    // The testers are owned by the fixture, so they watch each model for the whole test, and Fatal
    // stops the test at the first broken model rule.
    void SetUp() override {
        filtered.setSourceModel(&model);
        for (QAbstractItemModel* checked : {static_cast<QAbstractItemModel*>(&model),
                                            static_cast<QAbstractItemModel*>(&filtered)})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                checked, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }

    // Members are destroyed in reverse order: the testers first, then the proxy, then its source
    // model.
    EndpointModel model;
    EndpointFilterModel filtered;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(EndpointModelTest, SearchAndFilterKeepMatchingRowsInCatalogOrderAndCountThem) {
    model.setEndpoints(catalog());
    struct Case {
        const char* search;
        const char* filter;
        QStringList ids;
        const char* summary;
    };
    // The summary uses the singular at 1 and the plural at 0. For example, "  DE " is trimmed and
    // matches the two German rows, one country; "japan" matches codes JP and jp, so it counts two
    // countries. An unknown chip behaves as "All".
    const Case cases[] = {
        {"", "All", ids(catalog()), "9 locations \u00b7 8 countries"},
        {"general", "All", {"vpn-general-de"}, "1 location \u00b7 1 country"},
        // The category as shown is not searched, only the catalog's.
        {"everyday", "All", {}, "0 locations \u00b7 0 countries"},
        {"  DE ", "All", {"vpn-gaming-de", "vpn-general-de"}, "2 locations \u00b7 1 country"},
        {"japan", "All", {"vpn-gaming-jp", "vpn-privacy-jp"}, "2 locations \u00b7 2 countries"},
        {"", "Everyday", {"vpn-general-de"}, "1 location \u00b7 1 country"},
        {"",
         "Gaming",
         {"vpn-gaming-sg", "vpn-gaming-de", "vpn-gaming-jp"},
         "3 locations \u00b7 3 countries"},
        {"de", "Gaming", {"vpn-gaming-de"}, "1 location \u00b7 1 country"},
        {"streaming", "All", {"vpn-streaming-us"}, "1 location \u00b7 1 country"},
        // A category no chip names shows only under the first.
        {"streaming", "Privacy", {}, "0 locations \u00b7 0 countries"},
        {"", "Calls & access", {"vpn-calls-in"}, "1 location \u00b7 1 country"},
        // Searched across fields: city and code together.
        {"tokyo japan jp", "All", {"vpn-gaming-jp"}, "1 location \u00b7 1 country"},
        {"", "No such chip", ids(catalog()), "9 locations \u00b7 8 countries"},
    };
    // The same filter model is reused across cases, so each case sets both the filter and the
    // search to avoid carrying over state.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " / " + c.filter);
        filtered.setFilter(QString::fromUtf8(c.filter));
        filtered.setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(ids(filtered), c.ids);
        EXPECT_EQ(filtered.count(), c.ids.size());
        EXPECT_EQ(filtered.summary(), QString::fromUtf8(c.summary));
    }
}

TEST_F(EndpointModelTest, ClearingShowsEverythingInOnePass) {
    model.setEndpoints(catalog());
    filtered.setFilter("Gaming");
    filtered.setSearch("atlantis");
    ASSERT_EQ(filtered.count(), 0);
    QSignalSpy counts(&filtered, &EndpointFilterModel::countsChanged);
    QSignalSpy search(&filtered, &EndpointFilterModel::searchChanged);
    QSignalSpy filter(&filtered, &EndpointFilterModel::filterChanged);
    filtered.clear();
    EXPECT_EQ(ids(filtered), ids(catalog()));
    EXPECT_EQ(filtered.search(), "");
    EXPECT_EQ(filtered.filter(), "All");
    // A single countsChanged shows that the search and the filter reset are applied together, not
    // once per property.
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(search.size(), 1);
    EXPECT_EQ(filter.size(), 1);

    // A search that comes to the same query changes no rows.
    QSignalSpy removed(&filtered, &QAbstractItemModel::rowsRemoved);
    filtered.setSearch("  ");
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(removed.size(), 0);
}

// Row 8 is left out; its text is the same as row 3's without the suggestion.
TEST_F(EndpointModelTest, RowTextsFollowStateCategoryAndSuggestion) {
    model.setEndpoints(catalog());
    struct Case {
        int row;
        const char* place;
        const char* availability;
    };
    // The state maps to availability text: healthy is Available, healthy but not online is Not
    // verified, degraded is Limited availability, provisioning is Preparing, offline is
    // Unavailable, mock is Preview and planned is Coming soon. The General category is shown as
    // Everyday.
    const Case cases[] = {
        {0, "Singapore \u00b7 Gaming", "Available"},
        {1, "Germany \u00b7 Gaming", "Not verified"},
        {2, "Germany \u00b7 Everyday", "Limited availability"},
        {3, "Canada \u00b7 Privacy", "Available \u00b7 Suggested"},
        {4, "India \u00b7 Calls & access", "Preparing"},
        {5, "United States \u00b7 Streaming", "Unavailable"},
        {6, "Brazil \u00b7 Preview", "Preview"},
        {7, "Japan \u00b7 Gaming", "Coming soon"},
    };
    model.setSuggestedEndpointId("vpn-privacy-ca");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(text(model, c.row, EndpointModel::PlaceRole), QString::fromUtf8(c.place));
        EXPECT_EQ(text(model, c.row, EndpointModel::AvailabilityRole),
                  QString::fromUtf8(c.availability));
    }
}

TEST_F(EndpointModelTest, SelectionAndSuggestionChangeOnlyTheirRows) {
    model.setEndpoints(catalog());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Takes the top-left row of each dataChanged and empties the spy, so each step sees only its
    // own signals.
    const auto changedRows = [&changed] {
        QList<int> rows;
        for (const QList<QVariant>& signal : std::as_const(changed))
            rows.append(signal.at(0).toModelIndex().row());
        changed.clear();
        return rows;
    };

    model.setSelectedEndpointId("vpn-gaming-de");
    // With nothing selected before, only the new row changes.
    EXPECT_EQ(changedRows(), QList<int>{1});
    model.setSelectedEndpointId("vpn-privacy-ca");
    // Switching the selection changes the old row, then the new one.
    EXPECT_EQ(changedRows(), (QList<int>{1, 3}));
    EXPECT_FALSE(model.index(1).data(EndpointModel::SelectedRole).toBool());
    EXPECT_TRUE(model.index(3).data(EndpointModel::SelectedRole).toBool());
    // Selecting the same id again changes nothing.
    model.setSelectedEndpointId("vpn-privacy-ca");
    EXPECT_EQ(changedRows(), QList<int>{});

    model.setSuggestedEndpointId("vpn-gaming-sg");
    EXPECT_EQ(changedRows(), QList<int>{0});
    EXPECT_EQ(text(model, 0, EndpointModel::AvailabilityRole), "Available \u00b7 Suggested");
    // No persona: nothing is suggested, and no row matches an empty id.
    model.setSuggestedEndpointId("");
    // Clearing the suggestion updates row 0, which was suggested before.
    EXPECT_EQ(changedRows(), QList<int>{0});
    EXPECT_EQ(text(model, 0, EndpointModel::AvailabilityRole), "Available");
}

TEST_F(EndpointModelTest, ACatalogChangeUpdatesRowsInPlace) {
    model.setEndpoints(catalog());
    filtered.setFilter("Gaming");
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&filtered, &EndpointFilterModel::countsChanged);
    // modelReset is left out here and is checked once at the end, so no step of this test may
    // reset the model.
    const auto signalCount = [&] {
        return inserted.size() + removed.size() + moved.size() + changed.size();
    };

    // The same catalog again: nothing happens, so delegates stay as they are.
    model.setEndpoints(catalog());
    EXPECT_EQ(signalCount(), 0);
    EXPECT_EQ(counts.size(), 0);

    // One row changed: that row's data only.
    QList<Endpoint> next = catalog();
    // Only row 1's state changes, so exactly one dataChanged should fire, for that row.
    next[1].state = EndpointState::offline;
    model.setEndpoints(next);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(text(model, 1, EndpointModel::AvailabilityRole), "Unavailable");
    EXPECT_EQ(signalCount(), 1);

    // A new gaming location in the middle, one gone: the rows shown and their counts follow.
    next.insert(3, endpoint("vpn-gaming-fr", "Paris", "France", "FR", "Gaming"));
    next.removeAt(0);
    model.setEndpoints(next);
    EXPECT_EQ(ids(model), ids(next));
    // Exactly one insert and one removal: the rows around them are kept, not rebuilt.
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(ids(filtered), (QStringList{"vpn-gaming-de", "vpn-gaming-fr", "vpn-gaming-jp"}));
    EXPECT_EQ(filtered.summary(), "3 locations \u00b7 3 countries");

    // Reordered: moves, no new rows.
    std::reverse(next.begin(), next.end());
    // The spies are cleared so that only the reorder's signals are counted.
    inserted.clear();
    removed.clear();
    model.setEndpoints(next);
    EXPECT_EQ(ids(model), ids(next));
    EXPECT_EQ(inserted.size() + removed.size(), 0);
    EXPECT_GT(moved.size(), 0);
    EXPECT_EQ(ids(filtered), (QStringList{"vpn-gaming-jp", "vpn-gaming-fr", "vpn-gaming-de"}));

    // A changed country code moves a row to another country in the counts.
    ASSERT_EQ(next[1].id, "vpn-gaming-jp");
    // JP becomes DE, so the three Gaming rows now span DE, FR and DE, which is 2 countries.
    next[1].countryCode = "DE";
    model.setEndpoints(next);
    EXPECT_EQ(filtered.summary(), "3 locations \u00b7 2 countries");

    // A row that changes category leaves the chip's rows.
    next[1].category = "Privacy";
    model.setEndpoints(next);
    EXPECT_EQ(ids(filtered), (QStringList{"vpn-gaming-fr", "vpn-gaming-de"}));
    EXPECT_EQ(filtered.summary(), "2 locations \u00b7 2 countries");

    // Ids the catalog holds twice, then nothing at all.
    const QList<Endpoint> twice{catalog()[0], catalog()[0], catalog()[3]};
    model.setEndpoints(twice);
    EXPECT_EQ(ids(model), ids(twice));
    model.setEndpoints({catalog()[3], catalog()[0]});
    EXPECT_EQ(ids(model), (QStringList{"vpn-privacy-ca", "vpn-gaming-sg"}));
    // An empty catalog leaves no rows, and the summary uses the plural for zero.
    model.setEndpoints({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(filtered.summary(), "0 locations \u00b7 0 countries");
    EXPECT_EQ(reset.size(), 0);
}

} // namespace
} // namespace vell
