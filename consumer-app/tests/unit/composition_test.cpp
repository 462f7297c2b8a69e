/*
 * Checks that Composition refuses settings a faulty build or installation would produce, each with
 * its own failure text. It also checks that valid settings build a controller that is neither
 * initialized nor connected, and that no preferences file is created.
 */
#include "api/api_texts.h"
#include "composition.h"
#include "errors.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vell;

namespace {

// Settings that build: an HTTPS address, a token within the 32 to 128 characters the client
// accepts, and a preferences file inside the test's own folder.
CompositionSettings validSettings(const QTemporaryDir& dir) {
    CompositionSettings settings;
    settings.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:9"));
    settings.client.pilotAccessToken = QStringLiteral("test-pilot-token-0123456789abcdefghijkl");
    settings.preferencesFile = dir.filePath(QStringLiteral("preferences.json"));
    return settings;
}

} // namespace

// A build or installation fault stops the start with a failure that says what is wrong.
TEST(Composition, FaultsOfTheBuildFailWithTheirReason) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<void(CompositionSettings&)> spoil;
        QString text;
    };
    // Each case spoils exactly one field of otherwise valid settings, so its text is the only
    // failure expected. "short" is too short for the token check, and an empty path leaves the
    // store no folder.
    const Case cases[] = {
        {"plain http", [](CompositionSettings& s) { s.baseUrl = QUrl("http://127.0.0.1:9"); },
         api_texts::requiresHttps},
        {"bad pilot token", [](CompositionSettings& s) { s.client.pilotAccessToken = "short"; },
         api_texts::invalidInvitation},
        {"no preferences folder", [](CompositionSettings& s) { s.preferencesFile.clear(); },
         QStringLiteral("the preferences store has no per-user folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositionSettings settings = validSettings(dir);
        c.spoil(settings);
        try {
            // Reaching the next line means construction succeeded, and that success is itself the
            // failure.
            Composition composition(settings);
            ADD_FAILURE() << "built";
        } catch (const AppError& failure) {
            // Only AppError is caught; a failure of any other type escapes and fails the whole
            // test.
            EXPECT_EQ(failure.text(), c.text);
        }
    }
}

// Building touches nothing: no preferences file, no loading before the shell asks.
TEST(Composition, BuildsTheControllerWithoutStartingAnything) {
    QTemporaryDir dir;
    Composition composition(validSettings(dir));
    EXPECT_FALSE(composition.controller().initialized());
    EXPECT_EQ(composition.controller().status().phase, VpnPhase::disconnected);
    // The file's absence shows that building neither wrote preferences nor created their file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("preferences.json"))));
}
