/*
 * Tests LocalPreferences over a PreferencesStore file in a temporary folder. Texts and booleans
 * survive a new store, clear removes only the six preference keys, and a value of the wrong type
 * fails the load with TypeError. A damaged file fails load, save and clear with FormatError and
 * stays byte for byte unchanged. Owner-only permissions are checked after the first save and must
 * be restored by a later load or save. The fixture's members are built in order: the folder, then
 * the store on its path, then the preferences over the store.
 */
#include "errors.h"
#include "security/preferences.h"

#include "run_task.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vell;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The nested folder does not exist at first, so saving must create parent folders.
    QString path() const { return _dir.filePath("nested/preferences.json"); }

    void writeFile(const QByteArray& bytes) {
        QDir().mkpath(_dir.filePath("nested"));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile() const {
        QFile file(path());
        // A missing file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    StoredPreferences load() { return test::run(_preferences.load()); }

    QTemporaryDir _dir;
    // Relies on _dir being declared first, since path() reads it.
    PreferencesStore _store{path()};
    LocalPreferences _preferences{_store};
};

// The state with no file: no optional texts and both booleans false.
void expectFirstRun(const StoredPreferences& loaded) {
    EXPECT_FALSE(loaded.persona.has_value());
    EXPECT_FALSE(loaded.endpoint.has_value());
    EXPECT_FALSE(loaded.reminders);
    EXPECT_FALSE(loaded.disclosure);
    EXPECT_FALSE(loaded.disclosureVersion.has_value());
    EXPECT_FALSE(loaded.appearance.has_value());
}

} // namespace

TEST_F(PreferencesTest, FirstRunLoadsEmptyValues) {
    expectFirstRun(load());
}

TEST_F(PreferencesTest, SavedTextsSurviveANewStore) {
    test::run(_preferences.save("appearance", "dark"));
    // Texts are stored as given, without checking them against known values.
    test::run(_preferences.save("disclosure_version", "2025-01-01-old"));
    test::run(_preferences.save("persona", "nonsense"));
    PreferencesStore reopened(path());
    const StoredPreferences loaded = test::run(LocalPreferences(reopened).load());
    EXPECT_EQ(loaded.appearance, "dark");
    EXPECT_EQ(loaded.disclosureVersion, "2025-01-01-old");
    EXPECT_EQ(loaded.persona, "nonsense");
}

TEST_F(PreferencesTest, BooleansAreRead) {
    writeFile(R"({"reminders":true,"disclosure":false})");
    const StoredPreferences loaded = load();
    EXPECT_TRUE(loaded.reminders);
    EXPECT_FALSE(loaded.disclosure);
}

TEST_F(PreferencesTest, ClearRemovesTheSixKeysOnly) {
    writeFile(R"({"persona":"gaming","endpoint":"vpn-gaming-sg","reminders":true,
                  "disclosure":true,"disclosure_version":"v","appearance":"light",
                  "window_width":1200})");
    test::run(_preferences.clear());
    expectFirstRun(load());
    // Only the unrelated key is left, written compactly.
    EXPECT_EQ(readFile(), R"({"window_width":1200})");
}

TEST_F(PreferencesTest, ReadOfTheOtherTypeFailsTheLoad) {
    // Each key must hold its own type; a number or a text is not converted.
    for (const char* content : {R"({"persona":3})", R"({"reminders":"true"})",
                                R"({"appearance":false})", R"({"disclosure":1})"}) {
        writeFile(content);
        EXPECT_THROW(load(), TypeError) << content;
    }
}

TEST_F(PreferencesTest, DamagedFileFailsEverythingAndIsKept) {
    for (const QByteArray& damaged :
         {QByteArray("{\"persona\":"), QByteArray("[1]"), QByteArray("\xff\xfe")}) {
        writeFile(damaged);
        EXPECT_THROW(load(), FormatError);
        EXPECT_THROW(test::run(_preferences.save("appearance", "dark")), FormatError);
        EXPECT_THROW(test::run(_preferences.clear()), FormatError);
        // The file is left exactly as written after all three failing calls.
        EXPECT_EQ(readFile(), damaged);
    }
}

// The folder and the file are the user's alone, also when an older build left them wider.
TEST_F(PreferencesTest, FolderAndFileAreOwnerOnly) {
#if defined(Q_OS_WIN)
    GTEST_SKIP() << "Windows keeps them the user's through the ACL the profile folder passes on; "
                    "Qt's permission bits do not show ACLs";
#endif
    // Qt reports the current user's bits alongside the owner's, so both sets appear when the test
    // runs as the owner.
    const QFile::Permissions folderOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    const QFile::Permissions fileOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QString folder = _dir.filePath("nested");
    test::run(_preferences.save("appearance", "dark"));
    EXPECT_EQ(QFile::permissions(folder), folderOnly);
    EXPECT_EQ(QFile::permissions(path()), fileOnly);

    const QFile::Permissions wide = QFile::ReadGroup | QFile::ReadOther;
    // Each pass first widens the bits, then expects a load or a save to narrow them again; the
    // persona saved in the second pass shows the save still wrote.
    for (const bool saving : {false, true}) {
        ASSERT_TRUE(QFile::setPermissions(folder, folderOnly | wide | QFile::ExeGroup));
        ASSERT_TRUE(QFile::setPermissions(path(), fileOnly | wide));
        if (saving)
            test::run(_preferences.save("persona", "calls"));
        else
            load();
        EXPECT_EQ(QFile::permissions(folder), folderOnly) << saving;
        EXPECT_EQ(QFile::permissions(path()), fileOnly) << saving;
    }
    EXPECT_EQ(load().persona, "calls");
}

TEST_F(PreferencesTest, UnwritableLocationFailsSave) {
    writeFile("{}");
    // This path lies inside a regular file, so its folder cannot be created and the save fails
    // with StorageError.
    PreferencesStore blocked(path() + "/inside-a-file.json");
    EXPECT_THROW(test::run(LocalPreferences(blocked).save("appearance", "dark")), StorageError);
}
