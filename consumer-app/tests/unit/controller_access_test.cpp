/*
 * Tests how the controller repairs connection access and deletes installation data. Each test
 * drives it through the ControllerTest fixture's fake service, back-end adapter and credential
 * store, then checks the controller's status, the requests the service counted and the choices
 * left behind. A test starts the controller with startReady or start, sets faults, holds or
 * failures on the fakes, and runs one asynchronous controller operation to its end with run.
 * Table-driven tests remove the preferences file and reset saved credentials and adapter state
 * before restart, so every case begins from the same state.
 */
#include "controller_fixture.h"

using namespace vell;
using namespace vell::test;

namespace {

// The user's choices, as the controller holds them.
QString choices(const AppController& controller) {
    // Each absent value prints as "-", so an app back in its first run reads "- - no-consent
    // system", the string the deletion tests expect.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(controller.persona() ? personaName(*controller.persona()) : QStringLiteral("-"),
             controller.selectedEndpointId().value_or(QStringLiteral("-")),
             controller.disclosureAccepted() ? QStringLiteral("consent")
                                             : QStringLiteral("no-consent"),
             appearanceName(controller.appearance()));
}

// What the tests expect once startReady has run and a dark appearance was stored or set. Comparing
// against it shows that a repair or a refused deletion kept every choice.
const QString kChosen = "gaming vpn-gaming-sg consent dark";

} // namespace

TEST_F(ControllerTest, RepairWithTheServiceReachableStartsANewSessionAndKey) {
    startReady();
    run(controller().setAppearance(AppAppearance::dark));
    establish("vpn-gaming-sg");
    // Copied before the repair, because the refresh that follows saves a new session into the same
    // optional.
    const QString oldSession = *credentials.saved;
    run(controller().resetConnectionAccess());
    EXPECT_EQ(describe(controller().status()), "disconnected: " + texts::resetDone);
    EXPECT_EQ(service.count("DELETE", "/v1/peers/vpn-gaming-sg"), 1);
    EXPECT_EQ(service.count("DELETE", "/v1/session"), 1);
    EXPECT_EQ(service.count("POST", "/v1/sessions"), 2); // enrolled again by the refresh
    EXPECT_NE(*credentials.saved, oldSession);
    EXPECT_EQ(choices(controller()), kChosen);
    // Eight endpoints show that the refresh after the repair reloaded the catalog.
    EXPECT_EQ(controller().endpoints().size(), 8);

    run(controller().connect());
    // The adapter's key after one rotation reads "rotated-1", so the new registration carries the
    // rotated key and not the old device key.
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), "rotated-1");
}

TEST_F(ControllerTest, RepairWithTheServiceUnreachableResetsLocally) {
    startReady();
    // With the fake service closed, every request fails, so the repair can only reset what lives
    // on the device.
    service.close();
    run(controller().resetConnectionAccess());
    EXPECT_EQ(describe(controller().status()), "disconnected: " + texts::resetLocally);
    EXPECT_EQ(credentials.saved, "");
    EXPECT_FALSE(client->session().has_value());
    // The key is still rotated once, even though the service could not be told.
    EXPECT_EQ(adapter.rotations, 1);
    // The refresh after the repair cannot load locations, and that failure shows as the load
    // error.
    EXPECT_EQ(controller().loadError(), texts::locationsFailed);
}

// Busy for its whole run: a connect meanwhile would register the old key while the repair
// rotates it, and be overwritten by the repair's status.
TEST_F(ControllerTest, RepairIsBusyForItsWholeRun) {
    startReady();
    // Delays the answer to the session deletion by 300 ms, so the test can act while the repair is
    // still running.
    service.setFault("/v1/session", fault(0, 300));
    auto repairing = controller().resetConnectionAccess();
    // The DELETE has reached the service, so the repair is known to be midway and not yet started
    // or finished.
    ASSERT_TRUE(waitFor([this] { return service.count("DELETE", "/v1/session") == 1; }));
    EXPECT_TRUE(controller().busy());
    // Cleared here so that the empty check below sees only what the connect and the deletion would
    // have called.
    adapter.calls.clear();
    run(controller().connect());
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionBusy);
    EXPECT_TRUE(adapter.calls.isEmpty());
    EXPECT_EQ(service.count("POST", "/v1/peers"), 0);

    // Only now does the delayed answer let the repair finish. Its status must be the repair's own,
    // with nothing from the refused connect.
    run(std::move(repairing));
    EXPECT_EQ(describe(controller().status()), "disconnected: " + texts::resetDone);
    EXPECT_FALSE(controller().busy());
    run(controller().connect());
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), "rotated-1");
}

TEST_F(ControllerTest, RepairFailures) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString status;
        bool sessionCleared;
    };
    const Case cases[] = {
        {"tunnel not confirmed stopped", [this] { adapter.fail("disconnect"); },
         "error: " + texts::stopUnconfirmed, false},
        {"key rotation refused", [this] { adapter.fail("rotateKey"); },
         "error: " + texts::resetFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh controller with no preferences, session, adapter failures or
        // reported status left over from the case before.
        QFile::remove(_dir.filePath("preferences.json"));
        credentials.saved.reset();
        adapter.failures.clear();
        adapter.reported = {};
        restart();
        startReady();
        establish("vpn-gaming-sg");
        // The adapter reports the established status back, so the repair's status read sees a
        // running tunnel.
        adapter.reported = controller().status();
        adapter.calls.clear();
        c.setUp();
        run(controller().resetConnectionAccess());
        EXPECT_EQ(describe(controller().status()), c.status);
        // In the table, sessionCleared goes together with rotateKey being called. An unconfirmed
        // stop ends the repair before the session is cleared or the key rotated.
        EXPECT_EQ(credentials.saved == "", c.sessionCleared);
        EXPECT_EQ(adapter.calls.contains("rotateKey"), c.sessionCleared);
    }
}

TEST_F(ControllerTest, DeletionRefusedOrStoppedKeepsEverything) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString result;
    };
    const Case cases[] = {
        {"connecting", [this] { push(statusOf(VpnPhase::connecting)); }, texts::deletionBusy},
        {"tunnel still runs",
         [this] {
             establish("vpn-gaming-sg");
             adapter.reported = controller().status();
             // The stop then leaves the tunnel running, so the deletion must refuse with
             // deletionNotStopped.
             adapter.disconnectStops = false;
         },
         texts::deletionNotStopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        // Stored before restart so that the restored choices match kChosen.
        store(keys::appearance, "dark");
        adapter.reported = {};
        restart();
        startReady();
        c.setUp();
        // Taken before the deletion, so that the status can be shown to be unchanged afterwards.
        const QString status = describe(controller().status());
        EXPECT_EQ(run(controller().deleteInstallationData()), c.result);
        EXPECT_FALSE(controller().deleting());
        EXPECT_EQ(describe(controller().status()), status);
        EXPECT_EQ(choices(controller()), kChosen);
        EXPECT_EQ(stored(keys::persona), "gaming");
        EXPECT_FALSE(adapter.credentialsCleared);
        EXPECT_EQ(service.count("DELETE", "/v1/installation"), 0);
    }
}

TEST_F(ControllerTest, DeletionWithTheServiceUnreachableKeepsEverything) {
    store(keys::appearance, "dark");
    startReady();
    service.close();
    auto expectKept = [this] {
        EXPECT_FALSE(controller().deleting());
        EXPECT_EQ(choices(controller()), kChosen);
        EXPECT_EQ(controller().endpoints().size(), 8);
        EXPECT_FALSE(adapter.credentialsCleared);
        EXPECT_FALSE(credentials.saved.value_or("").isEmpty());
    };
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionFailed);
    EXPECT_EQ(describe(controller().status()), "disconnected");
    expectKept();

    // A failing status read replaces the disconnected status with an error, yet the deletion still
    // keeps everything.
    adapter.fail("getStatus");
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionFailed);
    EXPECT_EQ(describe(controller().status()), "error: " + texts::statusUnavailable);
    expectKept();

    adapter.failures.clear();
    // The stored choices come back after a restart, which shows the preferences on disk were left
    // alone.
    restart();
    start();
    EXPECT_EQ(choices(controller()), kChosen);
}

TEST_F(ControllerTest, DeletionReturnsTheAppToItsFirstRun) {
    struct Case {
        const char* name;
        bool cleanupPending;
        QString result;
    };
    const Case cases[] = {
        {"done", false, texts::deletionDone},
        {"service clean-up pending", true, texts::deletionCleanupPending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        store(keys::appearance, "dark");
        credentials.saved.reset();
        adapter.credentialsCleared = false;
        adapter.reported = {};
        // Changes only the result text. Every other check in the loop is the same for both cases.
        service.setCleanupPending(c.cleanupPending);
        restart();
        startReady();
        establish("vpn-gaming-sg");
        adapter.reported = controller().status();
        EXPECT_EQ(run(controller().deleteInstallationData()), c.result);
        EXPECT_EQ(service.count("DELETE", "/v1/installation"), 1);
        EXPECT_EQ(describe(controller().status()), "disconnected");
        EXPECT_EQ(choices(controller()), "- - no-consent system");
        EXPECT_TRUE(controller().consentDeferred());
        EXPECT_TRUE(controller().endpoints().isEmpty());
        EXPECT_FALSE(controller().deleting());
        EXPECT_TRUE(adapter.credentialsCleared);
        EXPECT_FALSE(stored(keys::disclosureVersion).has_value());

        // After the deletion, neither a refresh nor a restart sends any request, so no new
        // installation is enrolled unasked.
        service.clearRequests();
        run(controller().refresh());
        restart();
        start();
        EXPECT_FALSE(controller().persona().has_value());
        EXPECT_TRUE(service.requests().isEmpty());
    }
}

// Once the service has deleted the installation, the app is in its first run whatever a local
// removal does: each removal is still tried, nothing enrols a new installation unasked, and the
// result says what happened.
TEST_F(ControllerTest, DeletionAcceptedByTheServiceEndsInTheFirstRunWhateverALocalStepDoes) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool credentialsCleared;
        bool preferencesCleared;
    };
    // Each case fails exactly one local removal: the adapter's credential clearing, the
    // preferences file, or writes to the saved access.
    const Case cases[] = {
        {"device key and saved access", [this] { adapter.fail("clearCredentials"); }, false, true},
        {"preferences", [this] { damagePreferences(); }, true, false},
        {"saved access", [this] { credentials.failWrites = true; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        adapter.failures.clear();
        adapter.credentialsCleared = false;
        credentials.failWrites = false;
        credentials.saved.reset();
        restart();
        startReady();
        service.clearRequests();
        c.setUp();
        // The result text is the same whichever local removal failed.
        EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionLocalDataKept);
        EXPECT_EQ(service.count("DELETE", "/v1/installation"), 1);
        EXPECT_EQ(adapter.credentialsCleared, c.credentialsCleared);
        // Damaged preferences may stay on disk, so the persona is checked only in the cases where
        // the preferences were cleared.
        if (c.preferencesCleared) {
            EXPECT_FALSE(stored(keys::persona).has_value());
        }
        EXPECT_EQ(describe(controller().status()), "disconnected");
        EXPECT_EQ(choices(controller()), "- - no-consent system");
        EXPECT_TRUE(controller().consentDeferred());
        EXPECT_FALSE(controller().deleting());

        service.clearRequests();
        run(controller().refresh());
        EXPECT_TRUE(service.requests().isEmpty());
    }
}

TEST_F(ControllerTest, DeletionOfAnInstallationThatNeverEnrolledSendsNothing) {
    store(keys::persona, "privacy");
    // start alone leaves this installation unenrolled here, so the deletion has nothing to tell
    // the service, as the empty request list shows.
    start();
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionDone);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_FALSE(stored(keys::persona).has_value());
    EXPECT_FALSE(controller().persona().has_value());
}

TEST_F(ControllerTest, DeletionDuringARefreshDropsTheCatalog) {
    store(keys::disclosureVersion, texts::disclosureVersion);
    store(keys::persona, "gaming");
    // Holds back the catalog's answer for 300 ms, so the deletion lands while initialize is still
    // loading.
    service.setFault("/v1/endpoints", fault(0, 300));
    auto starting = controller().initialize();
    // The GET has reached the service, so the catalog is in flight while the controller reports
    // loading.
    ASSERT_TRUE(waitFor([this] { return service.count("GET", "/v1/endpoints") == 1; }));
    EXPECT_TRUE(controller().loading());
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionDone);
    // The catalog arrives after the deletion. The checks below show that it is dropped and that no
    // load error or selection is restored.
    run(std::move(starting));
    EXPECT_TRUE(controller().endpoints().isEmpty());
    EXPECT_FALSE(controller().loading());
    EXPECT_FALSE(controller().loadError().has_value());
    EXPECT_FALSE(controller().selectedEndpointId().has_value());
}
