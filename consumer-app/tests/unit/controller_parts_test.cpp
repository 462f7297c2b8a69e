#include "catalog_state.h"
#include "choices_state.h"
#include "connection_state.h"
#include "controller_fixture.h"
#include "shell_state.h"

#include <QMetaEnum>
#include <QSignalSpy>

using namespace vell;
using namespace vell::test;

namespace {

using Content = ShellState::Content;
using Action = ShellState::MainAction;

// The window's enumerations name the core's values in the core's order; a first letter in
// upper case is all that differs, and a persona's value comes after Unchosen.
template <class E, std::size_t N>
void expectSameNames(const std::array<const char*, N>& names, int offset = 0) {
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    ASSERT_EQ(meta.keyCount(), static_cast<int>(N) + offset);
    for (std::size_t i = 0; i < N; ++i) {
        QString key = QString::fromLatin1(meta.key(static_cast<int>(i) + offset));
        key[0] = key[0].toLower();
        EXPECT_EQ(key, QLatin1String(names[i]));
        EXPECT_EQ(meta.value(static_cast<int>(i) + offset), static_cast<int>(i) + offset);
    }
}

} // namespace

TEST(ControllerParts, EnumerationsFollowTheCoreNames) {
    expectSameNames<ConnectionState::Phase>(kVpnPhaseNames);
    expectSameNames<ChoicesState::Appearance>(kAppearanceNames);
    expectSameNames<ChoicesState::Persona>(kPersonaNames, 1);
    ChoicesState choices;
    choices.setPersona(Persona::privacy);
    EXPECT_EQ(choices.personaValue(), ChoicesState::Persona::Privacy);
    choices.setPersona(std::nullopt);
    EXPECT_EQ(choices.personaValue(), ChoicesState::Persona::Unchosen);
}

TEST(ControllerParts, ShellContentAndNavigation) {
    struct Case {
        bool initialized, accepted, deferred, persona;
        Content content;
        bool navigation;
    };
    const Case cases[] = {
        // Nothing shows before the start has ended, whatever is stored.
        {false, true, false, true, Content::Startup, false},
        {false, false, false, false, Content::Startup, false},
        // Consent comes before the use, and a returning user keeps the navigation.
        {true, false, false, false, Content::Disclosure, false},
        {true, false, false, true, Content::Disclosure, true},
        // Put off ("Not now") or given, the use is asked next.
        {true, false, true, false, Content::Onboarding, false},
        {true, true, false, false, Content::Onboarding, false},
        {true, false, true, true, Content::Main, true},
        {true, true, false, true, Content::Main, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.initialized << c.accepted << c.deferred << c.persona);
        const ShellState::Inputs inputs{c.initialized, c.accepted, c.deferred, c.persona};
        EXPECT_EQ(ShellState::contentOf(inputs), c.content);
        EXPECT_EQ(ShellState::navigationOf(inputs), c.navigation);
    }
}

TEST(ControllerParts, MainButton) {
    struct Case {
        bool deleting, established, busy, accepted;
        Action action;
    };
    const Case cases[] = {
        {true, true, false, true, Action::nothing},
        {true, false, false, false, Action::nothing},
        {false, true, false, true, Action::disconnect},
        // A running attempt is stopped, consent or not.
        {false, false, true, false, Action::disconnect},
        {false, false, false, true, Action::connect},
        {false, false, false, false, Action::askConsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.deleting << c.established << c.busy << c.accepted);
        EXPECT_EQ(ShellState::mainActionOf({c.deleting, c.established, c.busy, c.accepted}),
                  c.action);
    }
}

// Each part announces only what changed since it last did, and only when told to.
TEST(ControllerParts, PartsAnnounceOnlyChangesWhenPublished) {
    CatalogState catalog;
    QSignalSpy loading(&catalog, &CatalogState::loadingChanged);
    QSignalSpy endpoints(&catalog, &CatalogState::endpointsChanged);
    QSignalSpy selection(&catalog, &CatalogState::selectionChanged);
    Endpoint berlin;
    berlin.id = QStringLiteral("berlin");
    catalog.setEndpoints({berlin});
    catalog.setLoading(true);
    catalog.setLoading(false);
    EXPECT_EQ(endpoints.count(), 0);
    catalog.publish();
    // Set and reset before the announcement: nothing to tell about loading.
    EXPECT_EQ(loading.count(), 0);
    EXPECT_EQ(endpoints.count(), 1);
    // The chosen entry's row follows the catalog.
    EXPECT_EQ(selection.count(), 1);
    catalog.setEndpoints({berlin});
    catalog.publish();
    EXPECT_EQ(endpoints.count(), 1);

    catalog.select(QStringLiteral("berlin"));
    catalog.publish();
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(catalog.selectedEndpoint().toMap().value(QStringLiteral("id")), "berlin");
    catalog.select(QStringLiteral("nowhere"));
    catalog.publish();
    EXPECT_TRUE(catalog.selectedEndpoint().isNull());

    ConnectionState connection;
    QSignalSpy status(&connection, &ConnectionState::statusChanged);
    connection.setStatus(statusOf(VpnPhase::connected, QStringLiteral("berlin"), 1));
    connection.publish();
    connection.setStatus(statusOf(VpnPhase::connected, QStringLiteral("berlin"), 1));
    connection.publish();
    EXPECT_EQ(status.count(), 1);
    // A newer handshake is news.
    connection.setStatus(statusOf(VpnPhase::connected, QStringLiteral("berlin"), 2));
    connection.publish();
    EXPECT_EQ(status.count(), 2);
    EXPECT_EQ(connection.phase(), ConnectionState::Phase::Connected);
    EXPECT_EQ(connection.handshakeAt(), QVariant(qint64(2)));
}

// The controller drives the shell: the start ends in the disclosure, deferring leads on to
// onboarding, and the main button asks for consent until it is given.
TEST_F(ControllerTest, ShellFollowsTheController) {
    ShellState& shell = controller().shell();
    EXPECT_EQ(shell.content(), Content::Startup);
    start();
    EXPECT_EQ(shell.content(), Content::Disclosure);
    EXPECT_EQ(controller().mainAction(), Action::askConsent);
    QSignalSpy content(&shell, &ShellState::contentChanged);
    controller().deferConsent();
    EXPECT_EQ(shell.content(), Content::Onboarding);
    EXPECT_EQ(content.count(), 1);
    run(controller().completeOnboarding(Persona::gaming));
    EXPECT_EQ(shell.content(), Content::Main);
    EXPECT_TRUE(shell.navigation());
    run(controller().acceptDisclosure());
    EXPECT_EQ(controller().mainAction(), Action::connect);
}
