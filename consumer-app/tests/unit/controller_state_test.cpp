/*
 * Tests the controller's start-up, catalog loading, status handling and preference writes through
 * the ControllerTest fixture. Most cases loop over a table: each row deletes preferences.json,
 * stores its keys and restarts the controller so it starts from a fresh store, and SCOPED_TRACE
 * names the failing row. The adapter records its calls and can report a set status, fail or hold a
 * method, and the service counts requests and serves faults. Each case therefore checks both the
 * controller's visible state and the calls it made.
 */
#include "controller_fixture.h"

using namespace vell;
using namespace vell::test;

namespace {

// One start-up row: the key/value pairs stored before restart, then the appearance, persona and
// selected id expected afterwards, where an empty optional means none.
struct StoredCase {
    const char* name;
    QList<QPair<QString, QString>> stored;
    AppAppearance appearance;
    std::optional<Persona> persona;
    std::optional<QString> selectedId;
};

} // namespace

// Stored names must match exactly: a capitalised Dark falls back to system, an unknown persona is
// dropped but the stored endpoint kept, and a known persona fills in its suggested endpoint. No
// row stores the current disclosure version, so no row counts as consenting or loads endpoints,
// and the service sees no request across all of them.
TEST_F(ControllerTest, StartUpMatchesStoredNamesExactlyAndLoadsNothingWithoutConsent) {
    // The older-disclosure row stores a version other than texts::disclosureVersion, which must
    // not count as consent.
    const StoredCase cases[] = {
        {"capitalised appearance", {{keys::appearance, "Dark"}}, AppAppearance::system, {}, {}},
        {"appearance", {{keys::appearance, "dark"}}, AppAppearance::dark, {}, {}},
        {"unknown persona keeps the stored location",
         {{keys::persona, "nonsense"}, {keys::endpoint, "vpn-privacy-ca"}},
         AppAppearance::system,
         {},
         "vpn-privacy-ca"},
        {"persona suggests its location",
         {{keys::persona, "privacy"}},
         AppAppearance::system,
         Persona::privacy,
         "vpn-privacy-ca"},
        {"older disclosure",
         {{keys::disclosureVersion, "2025-01-01-old"}},
         AppAppearance::system,
         {},
         {}},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the file between rows keeps one row's keys out of the next.
        QFile::remove(_dir.filePath("preferences.json"));
        for (const auto& [key, value] : c.stored)
            store(key, value);
        restart();
        start();
        EXPECT_TRUE(controller().initialized());
        EXPECT_EQ(controller().appearance(), c.appearance);
        EXPECT_EQ(controller().persona(), c.persona);
        EXPECT_EQ(controller().selectedEndpointId(), c.selectedId);
        // An id can be set while selected() is empty, since no catalog was loaded to find it in.
        EXPECT_FALSE(controller().selected().has_value());
        EXPECT_FALSE(controller().disclosureAccepted());
        EXPECT_FALSE(controller().loadError().has_value());
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

// Without consent, a tunnel reported connected with a handshake is stopped and the status queried
// again, while a connected report without a handshake is dropped with no stop. With consent the
// connection is kept and the eight-endpoint catalog loads.
TEST_F(ControllerTest, StartUpStopsATunnelOnlyWhenConsentIsMissing) {
    struct Case {
        const char* name;
        bool consent;
        VpnStatus reported;
        QStringList calls;
        QString status;
    };
    const Case cases[] = {
        {"running without consent",
         false,
         statusOf(VpnPhase::connected, "vpn-gaming-sg", 5),
         {"getStatus", "disconnect", "getStatus"},
         "disconnected"},
        {"connected without handshake is dropped",
         false,
         statusOf(VpnPhase::connected, "vpn-gaming-sg"),
         {"getStatus"},
         "disconnected"},
        {"running with consent",
         true,
         statusOf(VpnPhase::connected, "vpn-gaming-sg", 5),
         {"getStatus"},
         "connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        if (c.consent) store(keys::disclosureVersion, texts::disclosureVersion);
        // Clearing the calls per row makes the expected list start at this start's first
        // getStatus.
        adapter.calls.clear();
        adapter.reported = c.reported;
        restart();
        start();
        EXPECT_EQ(adapter.calls, c.calls);
        EXPECT_EQ(describe(controller().status()), c.status);
        EXPECT_EQ(controller().endpoints().size(), c.consent ? 8 : 0);
    }
}

// Each start-up failure, whether reading preferences, querying status or stopping a tunnel without
// consent, becomes texts::settingsFailed while initialized() still turns true, and no row leaves
// endpoints loaded or fetches the catalog.
TEST_F(ControllerTest, StartUpFailuresBecomeTheSettingsError) {
    struct Case {
        const char* name;
        bool consent;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"unreadable preferences", true, [this] { damagePreferences(); }},
        {"status query fails", true, [this] { adapter.fail("getStatus"); }},
        {"stopping fails", false,
         [this] {
             // A connecting report without consent makes start-up try to stop it, which reaches
             // the failing disconnect.
             adapter.reported = statusOf(VpnPhase::connecting);
             adapter.fail("disconnect");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        if (c.consent) store(keys::disclosureVersion, texts::disclosureVersion);
        // Failures and the report from the previous row are reset before this row's setUp installs
        // its own.
        adapter.failures.clear();
        adapter.reported = {};
        c.setUp();
        restart();
        start();
        EXPECT_TRUE(controller().initialized());
        EXPECT_EQ(controller().loadError(), texts::settingsFailed);
        EXPECT_TRUE(controller().endpoints().isEmpty());
    }
    EXPECT_EQ(service.count("GET", "/v1/endpoints"), 0);
}

// A second initialize, made while the first awaits the catalog and again after it finishes, must
// not query status or fetch endpoints a second time.
TEST_F(ControllerTest, SecondStartDoesNothing) {
    store(keys::disclosureVersion, texts::disclosureVersion);
    auto first = controller().initialize(); // now waiting for the catalog
    run(controller().initialize());
    // Finishing the first call afterwards completes the one catalog load.
    run(std::move(first));
    run(controller().initialize());
    EXPECT_EQ(adapter.calls, QStringList{"getStatus"});
    EXPECT_EQ(service.count("GET", "/v1/endpoints"), 1);
    EXPECT_EQ(controller().endpoints().size(), 8);
}

// A failed refresh sets loadError to the service's own sentence when the fault carries one, or
// texts::locationsFailed for an unreadable body, while keeping all eight earlier endpoints and
// clearing loading; the successful refresh afterwards clears the error.
TEST_F(ControllerTest, CatalogFailuresKeepThePreviousCatalog) {
    startReady();
    struct Case {
        const char* name;
        devcp::Fault fault;
        QString error;
    };
    const Case cases[] = {
        {"service's sentence", fault(429), "Too many requests. Please try again shortly."},
        {"malformed answer", fault(0, 0, "not json"), texts::locationsFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.setFault("/v1/endpoints", c.fault);
        run(controller().refresh());
        EXPECT_EQ(controller().loadError(), c.error);
        EXPECT_EQ(controller().endpoints().size(), 8);
        EXPECT_FALSE(controller().loading());
    }
    service.clearFaults();
    run(controller().refresh());
    EXPECT_FALSE(controller().loadError().has_value());
}

// A refresh started while another is loading finishes without a request of its own.
TEST_F(ControllerTest, RefreshRunsOnceAtATime) {
    startReady();
    // Drops the startReady fetch, so only this case's requests are counted.
    service.clearRequests();
    auto first = controller().refresh();
    EXPECT_TRUE(controller().loading());
    run(controller().refresh());
    run(std::move(first));
    EXPECT_EQ(service.count("GET", "/v1/endpoints"), 1);
}

// A stored id missing from the loaded catalog stays selected by id, while selected() finds no
// entry for it.
TEST_F(ControllerTest, SelectionAbsentFromTheCatalogStaysChosen) {
    store(keys::disclosureVersion, texts::disclosureVersion);
    store(keys::persona, "gaming");
    store(keys::endpoint, "vpn-retired-xx");
    start();
    EXPECT_EQ(controller().endpoints().size(), 8);
    EXPECT_EQ(controller().selectedEndpointId(), "vpn-retired-xx");
    EXPECT_FALSE(controller().selected().has_value());
}

// A connected report without a handshake neither announces nor changes the status; an established
// connection makes its endpoint the selection and stores it.
TEST_F(ControllerTest, StatusEventsNeedAHandshakeToCountAsConnected) {
    startReady();
    // Counts only the announcements caused by this case's pushes.
    announcements = 0;
    adapter.push(statusOf(VpnPhase::connected, "vpn-privacy-ca"));
    settle();
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(describe(controller().status()), "disconnected");

    establish("vpn-privacy-ca");
    EXPECT_EQ(controller().selectedEndpointId(), "vpn-privacy-ca");
    EXPECT_EQ(stored(keys::endpoint), "vpn-privacy-ca");

    // A preference write that fails in the background is dropped where it was started (were it
    // not caught there, the run would end) and changes nothing else.
    damagePreferences();
    establish("vpn-communication-in");
    EXPECT_EQ(controller().selectedEndpointId(), "vpn-communication-in");
    // The file still holds its damaged contents, so the failed write replaced nothing.
    QFile file(_dir.filePath("preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not json");

    // A pushed error is shown as an error status with texts::serviceUnavailable.
    adapter.pushError();
    ASSERT_TRUE(waitFor([this] { return controller().status().phase == VpnPhase::error; }));
    EXPECT_EQ(describe(controller().status()), "error: " + texts::serviceUnavailable);
}

// Every poll reports the connection again; only a change of location is written.
TEST_F(ControllerTest, ARepeatedConnectedReportWritesNoPreference) {
    startReady();
    establish("vpn-privacy-ca");
    EXPECT_EQ(stored(keys::endpoint), "vpn-privacy-ca");
    store(keys::endpoint, "marker"); // a write from here on would replace it
    const int before = announcements;
    // Same endpoint with a new handshake value: it is announced but not written.
    adapter.push(statusOf(VpnPhase::connected, "vpn-privacy-ca", 1'700'000'001'000));
    ASSERT_TRUE(waitFor([&] { return announcements > before; }));
    EXPECT_EQ(stored(keys::endpoint), "marker");
    // A different endpoint is written again, replacing the marker.
    establish("vpn-communication-in");
    EXPECT_EQ(stored(keys::endpoint), "vpn-communication-in");
}

// Without an earlier persona, onboarding moves the selection to the chosen persona's suggestion;
// with one, the stored endpoint is kept. In both rows the persona and the resulting endpoint are
// written.
TEST_F(ControllerTest, OnboardingStartsAtTheSuggestionOnlyTheFirstTime) {
    struct Case {
        const char* name;
        std::optional<QString> earlierPersona;
        QString selected;
    };
    const Case cases[] = {
        {"first run", {}, "vpn-communication-in"},
        {"change of use", "gaming", "vpn-privacy-ca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        store(keys::endpoint, "vpn-privacy-ca");
        if (c.earlierPersona) store(keys::persona, *c.earlierPersona);
        restart();
        start();
        run(controller().completeOnboarding(Persona::calls));
        EXPECT_EQ(controller().persona(), Persona::calls);
        EXPECT_EQ(controller().selectedEndpointId(), c.selected);
        EXPECT_EQ(stored(keys::persona), "calls");
        EXPECT_EQ(stored(keys::endpoint), c.selected);
    }
}

// Deferring consent writes nothing; accepting stores the current version, clears the deferral and
// loads the eight-endpoint catalog.
TEST_F(ControllerTest, ConsentIsStoredAndLoadsTheCatalog) {
    start();
    controller().deferConsent();
    EXPECT_TRUE(controller().consentDeferred());
    EXPECT_FALSE(stored(keys::disclosureVersion).has_value());

    run(controller().acceptDisclosure());
    EXPECT_TRUE(controller().disclosureAccepted());
    EXPECT_FALSE(controller().consentDeferred());
    EXPECT_EQ(stored(keys::disclosureVersion), texts::disclosureVersion);
    EXPECT_EQ(controller().endpoints().size(), 8);
}

// Setting the appearance already in use neither announces nor writes, while a change announces
// once and stores the lowercase name.
TEST_F(ControllerTest, AppearanceIsWrittenOnlyWhenItChanges) {
    start();
    announcements = 0;
    run(controller().setAppearance(AppAppearance::system));
    EXPECT_EQ(announcements, 0);
    EXPECT_FALSE(stored(keys::appearance).has_value());

    run(controller().setAppearance(AppAppearance::dark));
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(controller().appearance(), AppAppearance::dark);
    EXPECT_EQ(stored(keys::appearance), "dark");
}

// With the store damaged, the FormatError from each write reaches the caller and the in-memory
// value keeps its earlier state.
TEST_F(ControllerTest, FailedWritesFailToTheCallerAndChangeNothing) {
    start();
    damagePreferences();
    EXPECT_THROW(run(controller().acceptDisclosure()), FormatError);
    EXPECT_FALSE(controller().disclosureAccepted());
    EXPECT_THROW(run(controller().setAppearance(AppAppearance::light)), FormatError);
    EXPECT_EQ(controller().appearance(), AppAppearance::system);
}

// While a connection attempt is in progress, select keeps the old selection, calls nothing on the
// adapter and stores nothing.
TEST_F(ControllerTest, SelectWhileConnectingDoesNothing) {
    startReady();
    push(statusOf(VpnPhase::connecting));
    adapter.calls.clear();
    run(controller().select(endpoint("vpn-privacy-ca")));
    EXPECT_EQ(controller().selectedEndpointId(), "vpn-gaming-sg");
    EXPECT_TRUE(adapter.calls.isEmpty());
    EXPECT_FALSE(stored(keys::endpoint).has_value());
}

// A failed onboarding write must leave persona and selection as they were loaded, or empty on a
// first run.
TEST_F(ControllerTest, FailedOnboardingKeepsTheEarlierChoiceInMemory) {
    struct Case {
        const char* name;
        std::optional<QString> earlierPersona;
        std::optional<Persona> persona;
        std::optional<QString> selected;
    };
    const Case cases[] = {
        {"first run", {}, {}, {}},
        {"change of use", "gaming", Persona::gaming, "vpn-gaming-sg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        if (c.earlierPersona) store(keys::persona, *c.earlierPersona);
        restart();
        start();
        damagePreferences();
        EXPECT_THROW(run(controller().completeOnboarding(Persona::calls)), FormatError);
        // The next announcement, about something else, shows no unstored choice.
        controller().deferConsent();
        EXPECT_EQ(controller().persona(), c.persona);
        EXPECT_EQ(controller().selectedEndpointId(), c.selected);
    }
}

// After preferences fail to load, status events are still followed, and an established connection
// still sets the selected endpoint.
TEST_F(ControllerTest, StatusFollowsTheBackEndWhenSettingsFailToLoad) {
    damagePreferences();
    start();
    ASSERT_EQ(controller().loadError(), texts::settingsFailed);
    push(statusOf(VpnPhase::connecting));
    establish("vpn-privacy-ca");
    EXPECT_EQ(controller().selectedEndpointId(), "vpn-privacy-ca");
}
