/*
 * Tests QmlController, the object a QJSEngine script reaches as the global `controller`, on top of
 * the ControllerTest fixture with its scripted adapter and service. Each case evaluates script
 * text, so calls, property reads and callback answers pass through the engine as a script's would.
 * answerTo enforces the asynchronous contract: the callback must not run while the call is still
 * on the stack, and after the event loop runs there must be one answer, an object with ok, error
 * and sometimes value. Other cases compare the script-visible properties and the endpoint list
 * model with the C++ controller's state and the model's signals.
 */
#include "build_settings.h"
#include "controller_fixture.h"
#include "controller_qml.h"
#include "platform_info.h"

#include <QJSEngine>
#include <QSignalSpy>

#include <memory>

using namespace vell;
using namespace vell::test;

namespace {

// The controller as a script sees it: operations are called with the callback `done`, which
// collects every answer.
class ControllerQmlTest : public ControllerTest {
protected:
    // The base SetUp runs first, and the wrapper is then built around its controller().
    void SetUp() override {
        ControllerTest::SetUp();
        qml = std::make_unique<QmlController>(controller());
        // C++ ownership keeps the engine's garbage collector from deleting the wrapper, so the
        // unique_ptr stays its only owner.
        QJSEngine::setObjectOwnership(qml.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("controller"),
                                          engine.newQObject(qml.get()));
        // done appends each answer to the global answers array, which answerTo empties before each
        // call and reads afterwards.
        evaluate(
            QStringLiteral("var answers = []; function done(result) { answers.push(result) }"));
    }

    // A script exception becomes a non-fatal failure carrying the error text, and the value is
    // still returned so the caller can go on checking.
    QJSValue evaluate(const QString& script) {
        const QJSValue value = engine.evaluate(script);
        EXPECT_FALSE(value.isError()) << value.toString().toStdString();
        return value;
    }

    // Calls `controller.<call>` and returns the one answer it gets.
    QJSValue answerTo(const QString& call) {
        SCOPED_TRACE(call.toStdString());
        // The call and the read of answers.length run in one evaluation, so a count above zero
        // means done ran inside the call instead of from the event loop.
        const QJSValue during =
            evaluate(QStringLiteral("answers = []; controller.%1; answers.length").arg(call));
        EXPECT_EQ(during.toInt(), 0) << "answered before the call returned";
        // waitFor runs the event loop until an answer appears, and settle gives any further answer
        // a chance to arrive, so a second answer fails the count here instead of spilling into the
        // next call.
        EXPECT_TRUE(waitFor([this] { return answerCount() > 0; }));
        settle();
        EXPECT_EQ(answerCount(), 1);
        return evaluate(QStringLiteral("answers[0]"));
    }
    int answerCount() { return evaluate(QStringLiteral("answers.length")).toInt(); }

    // Ends after the engine, which holds a reference to it, and before the controller.
    std::unique_ptr<QmlController> qml;
    QJSEngine engine;
};

// Checks only ok and error; each case checks value itself where it matters.
void expectAnswer(const QJSValue& answer, bool ok, const QString& error) {
    EXPECT_EQ(answer.property(QStringLiteral("ok")).toBool(), ok);
    EXPECT_EQ(answer.property(QStringLiteral("error")).toString(), error);
}

} // namespace

// Each invalid argument or scripted adapter failure must answer ok false with its exact error
// text, and none may change the gaming persona or system appearance left by startReady.
TEST_F(ControllerQmlTest, BadInputAndFailuresAnswerNotOk) {
    startReady();
    struct Case {
        const char* call;
        std::function<void()> setUp;
        QString error;
    };
    // An undefined appearance is reported as the empty name; the openVpnSettings row installs its
    // adapter failure in setUp, just before its own call.
    const Case cases[] = {
        {"select('nowhere', done)", [] {}, "unknown location \"nowhere\""},
        {"completeOnboarding('Gaming', done)", [] {}, "unknown persona \"Gaming\""},
        {"setAppearance('Dark', done)", [] {}, "unknown appearance \"Dark\""},
        {"setAppearance(undefined, done)", [] {}, "unknown appearance \"\""},
        {"openVpnSettings(done)", [this] { adapter.fail("openVpnSettings"); }, "scripted failure"},
    };
    for (const Case& c : cases) {
        c.setUp();
        expectAnswer(answerTo(c.call), false, c.error);
    }
    EXPECT_EQ(controller().persona(), Persona::gaming);
    EXPECT_EQ(controller().appearance(), AppAppearance::system);

    // A failed preference write answers with its failure and keeps the earlier choice.
    adapter.failures.clear();
    damagePreferences();
    const QJSValue onboarding = answerTo("completeOnboarding('privacy', done)");
    EXPECT_FALSE(onboarding.property("ok").toBool());
    // Only the presence of an error text is required here, not its wording.
    EXPECT_FALSE(onboarding.property("error").toString().isEmpty());
    // The script still sees gaming, the choice from before the failed write.
    EXPECT_EQ(evaluate("controller.choices.personaName").toString(), "gaming");
}

// Successful calls answer ok true with an empty error, and carry a value only where the operation
// produces one.
TEST_F(ControllerQmlTest, SuccessesAnswerWithTheirValue) {
    startReady();
    const QJSValue selected = answerTo("select('vpn-privacy-ca', done)");
    expectAnswer(selected, true, "");
    // select produces nothing, so value is undefined rather than null.
    EXPECT_TRUE(selected.property("value").isUndefined());
    EXPECT_EQ(evaluate("controller.catalog.selectedEndpointId").toString(), "vpn-privacy-ca");

    expectAnswer(answerTo("connect(done)"), true, "");
    // The adapter's connected record shows the connect reached it, not just that an answer came
    // back.
    EXPECT_TRUE(adapter.connected.has_value());
    expectAnswer(answerTo("disconnect(done)"), true, "");
    EXPECT_EQ(describe(controller().status()), "disconnected");

    // An operation that returns at once still answers later.
    expectAnswer(answerTo("setAppearance('system', done)"), true, "");
    expectAnswer(answerTo("completeOnboarding('calls', done)"), true, "");
    // The title is the display text, not the stored name calls.
    EXPECT_EQ(evaluate("controller.choices.personaTitle").toString(), "Calls & access");

    // No callback, or one that throws, is answered with nothing and breaks nothing.
    evaluate("controller.refresh(null); controller.refresh(function() { throw new Error('x') })");
    // The later answerTo calls are what show that the two refreshes broke nothing.
    settle();

    const QJSValue deleted = answerTo("deleteInstallationData(done)");
    expectAnswer(deleted, true, "");
    // Deletion answers with the texts::deletionDone message as its value and clears the persona.
    EXPECT_EQ(deleted.property("value").toString(), texts::deletionDone);
    EXPECT_EQ(evaluate("controller.choices.personaName").toString(), "");
}

// Before start the choices are empty and the selected endpoint and handshake are null; the static
// properties mirror the platform checks and build settings, so they can be read at any time.
TEST_F(ControllerQmlTest, PropertiesShowTheControllerState) {
    EXPECT_EQ(evaluate("controller.choices.personaName").toString(), "");
    EXPECT_TRUE(evaluate("controller.catalog.selectedEndpoint").isNull());
    EXPECT_TRUE(evaluate("controller.connection.handshakeAt").isNull());
    EXPECT_EQ(evaluate("controller.isDesktopPlatform").toBool(), isDesktopPlatform());
    EXPECT_EQ(evaluate("controller.usesPrivilegedDesktopHelper").toBool(),
              usesPrivilegedDesktopHelper());
    EXPECT_EQ(evaluate("controller.supportEmail").toString(), build_settings::kSupportEmail);
    EXPECT_EQ(evaluate("controller.versionLine").toString(), build_settings::kVersionLine);
    // Each persona option joins its stored name, title and suggested endpoint, and the options are
    // expected in this order.
    EXPECT_EQ(evaluate("controller.choices.personaOptions.map(p => p.name + '=' + p.title + '@' + "
                       "p.suggestedEndpointId).join()")
                  .toString(),
              "gaming=Gaming@vpn-gaming-sg,calls=Calls & access@vpn-communication-in,"
              "privacy=Privacy@vpn-privacy-ca,everyday=Everyday browsing@vpn-streaming-nl");
    EXPECT_EQ(
        evaluate("controller.choices.appearanceOptions.map(a => a.name + '=' + a.title).join()")
            .toString(),
        "system=Use device setting,light=Light,dark=Dark");
    // Index 2 is dark in the order checked just above.
    EXPECT_EQ(evaluate("controller.choices.appearanceOptions[2].description").toString(),
              appearanceDescription(AppAppearance::dark));

    // After startReady the choices reflect the gaming persona and its suggested endpoint.
    startReady();
    EXPECT_EQ(evaluate("controller.choices.personaName").toString(), "gaming");
    EXPECT_EQ(evaluate("controller.choices.personaTitle").toString(), "Gaming");
    EXPECT_EQ(evaluate("controller.choices.suggestedEndpointId").toString(), "vpn-gaming-sg");
    EXPECT_EQ(evaluate("controller.choices.appearanceTitle").toString(), "Use device setting");
    const QList<Endpoint>& endpoints = controller().endpoints();
    // ASSERT ends the case before the loop if the model's row count differs from the controller's
    // list.
    ASSERT_EQ(evaluate("controller.endpoints.rowCount()").toInt(), endpoints.size());
    for (int i = 0; i < endpoints.size(); ++i)
        EXPECT_EQ(qml->endpoints()->endpointAt(i), endpoints[i]) << i;
    const auto rowData = [this](int row, EndpointModel::Role role) {
        return qml->endpoints()->index(row).data(role);
    };
    // Row 0 holds the selection, and its availability text also marks it as suggested.
    EXPECT_TRUE(rowData(0, EndpointModel::SelectedRole).toBool());
    EXPECT_EQ(rowData(0, EndpointModel::AvailabilityRole).toString(), "Available \u00b7 Suggested");
    EXPECT_EQ(evaluate("controller.catalog.selectedEndpoint.location").toString(),
              controller().selected()->location());

    EXPECT_FALSE(evaluate("controller.connection.established").toBool());
    adapter.push(statusOf(VpnPhase::connected, "vpn-gaming-sg")); // no handshake: dropped
    settle();
    EXPECT_FALSE(evaluate("controller.connection.established").toBool());
    establish("vpn-gaming-sg");
    EXPECT_TRUE(evaluate("controller.connection.established").toBool());
    // handshakeAt crosses into the script as a number, so it is read through toVariant and
    // toLongLong, because toInt cannot hold a value this large.
    EXPECT_EQ(evaluate("controller.connection.handshakeAt").toVariant().toLongLong(),
              1'700'000'000'000);
    EXPECT_FALSE(evaluate("controller.connection.hasMessage").toBool());
    // An error status whose message string is null must still report hasMessage true.
    VpnStatus failed = statusOf(VpnPhase::error);
    failed.message = QString();
    push(failed);
    EXPECT_TRUE(evaluate("controller.connection.hasMessage").toBool());
}

// Signal spies on the endpoint model require fine-grained updates: one insertion on the first
// load, no insert or removal on a repeat refresh, two dataChanged for a new selection, and one
// removal and no reset on deletion.
TEST_F(ControllerQmlTest, TheCatalogsRowsChangeOnlyWhenItDoes) {
    EndpointModel& rows = *qml->endpoints();
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    startReady();
    EXPECT_EQ(inserted.size(), 1);
    // A second fetch must not insert the rows again.
    run(controller().refresh());
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 0);

    // A new choice changes the two rows' marks, nothing else.
    changed.clear();
    run(controller().select(endpoint("vpn-privacy-ca")));
    establish("vpn-privacy-ca");
    EXPECT_EQ(changed.size(), 2);
    for (int row = 0; row < rows.rowCount(); ++row)
        EXPECT_EQ(rows.index(row).data(EndpointModel::SelectedRole).toBool(),
                  rows.endpointAt(row).id == "vpn-privacy-ca")
            << row;
    // Deletion empties the model with one removal of all its rows rather than a model reset.
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionDone);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(evaluate("controller.endpoints.rowCount()").toInt(), 0);
    EXPECT_EQ(reset.size(), 0);
}

// The main button asks the window for consent until it is given, then connects; a second press
// stops the attempt.
TEST_F(ControllerQmlTest, TheMainButtonNeedsConsentToConnect) {
    // A persona is stored but no disclosure version, so consent is missing after start.
    store(keys::persona, QStringLiteral("gaming"));
    start();
    // Without consent toggle returns false and must not reach the adapter's prepare.
    EXPECT_FALSE(evaluate("controller.toggle()").toBool());
    settle();
    EXPECT_FALSE(adapter.calls.contains("prepare"));

    run(controller().acceptDisclosure());
    // Holding connect keeps it pending, so the second press lands while the controller is busy.
    adapter.hold("connect");
    EXPECT_TRUE(evaluate("controller.toggle()").toBool());
    ASSERT_TRUE(waitFor([this] { return adapter.waiting("connect"); }));
    EXPECT_TRUE(evaluate("controller.connection.busy").toBool());
    // The second press also returns true and must lead to a disconnect while connect is still
    // held.
    EXPECT_TRUE(evaluate("controller.toggle()").toBool());
    EXPECT_TRUE(waitFor([this] { return adapter.calls.contains("disconnect"); }));
    // Releasing connect lets the held call finish, so the controller can settle before teardown.
    adapter.release("connect");
    ASSERT_TRUE(waitFor([this] { return controller().settled(); }));
}
