/*
 * Tests openNetworkSettings against fake settings programs instead of real ones. Each case writes
 * shell scripts into a temporary bin folder, points PATH at it, and checks which script ran, by
 * what path and with which arguments. A script shows it ran by writing its $0 and arguments to a
 * record file through a temporary name and a rename. EnvironmentGuard restores PATH and the
 * working directory after each case.
 */
#include "vpn/network_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace vell {
namespace {

// Restores PATH and the working directory when the test ends.
class EnvironmentGuard {
public:
    // Captured at construction and restored in the destructor, so each loop iteration starts from
    // the process's own environment.
    EnvironmentGuard() : _path(qgetenv("PATH")), _directory(QDir::currentPath()) {}
    ~EnvironmentGuard() {
        qputenv("PATH", _path);
        QDir::setCurrent(_directory);
    }

private:
    QByteArray _path;
    QString _directory;
};

struct Program {
    const char* name;
    // False leaves the execute bit off, so PATH lookup must pass the file over.
    bool executable = true;
    // One that does not exist makes the start itself fail.
    const char* interpreter = "/bin/sh";
};

// Each fake records the path it was started by and its arguments, one a line.
void install(const QString& directory, const Program& program, const QString& record) {
    // Named after the program so that PATH lookup finds it by that name.
    QFile file(QDir(directory).filePath(QString::fromLatin1(program.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writing to '%2.tmp' and then moving it makes the record appear complete at once, since the
    // test only waits for the file to exist.
    const QString script =
        QStringLiteral("#!%1\n{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                       "done; } > '%2.tmp' && /bin/mv '%2.tmp' '%2'\n")
            .arg(QString::fromLatin1(program.interpreter), record);
    file.write(script.toUtf8());
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (program.executable) permissions |= QFile::ExeOwner;
    ASSERT_TRUE(file.setPermissions(permissions));
}

// The connection editor is chosen only when no desktop settings program is found; a non-executable
// file is skipped; and when the first program found cannot start, no later one is tried and the
// call returns false.
TEST(NetworkSettingsTest, StartsTheFirstSettingsProgramFoundOnPathByAbsolutePath) {
    const struct {
        const char* name;
        std::vector<Program> programs;
        const char* expected; // none: nothing may be started
        QStringList arguments;
    } cases[] = {
        {"GNOME before the connection editor",
         {{"nm-connection-editor"}, {"gnome-control-center"}},
         "gnome-control-center",
         {"network"}},
        {"Plasma",
         {{"nm-connection-editor"}, {"systemsettings"}},
         "systemsettings",
         {"kcm_networkmanagement"}},
        {"Plasma 5", {{"systemsettings5"}}, "systemsettings5", {"kcm_networkmanagement"}},
        {"Cinnamon",
         {{"nm-connection-editor"}, {"cinnamon-settings"}},
         "cinnamon-settings",
         {"network"}},
        {"the connection editor alone", {{"nm-connection-editor"}}, "nm-connection-editor", {}},
        {"a file that is not executable is passed over",
         {{"gnome-control-center", false}, {"nm-connection-editor"}},
         "nm-connection-editor",
         {}},
        {"none found", {}, nullptr, {}},
        {"the first found cannot start",
         {{"gnome-control-center", true, "/nonexistent/interpreter"}, {"nm-connection-editor"}},
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentGuard guard;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString bin = dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        const QString record = dir.filePath("record");
        for (const Program& program : c.programs)
            install(bin, program, record);
        // A folder that does not exist comes first, so lookup must skip entries that are missing.
        qputenv("PATH", (dir.filePath("missing") + ':' + bin).toLocal8Bit());

        if (!c.expected) {
            EXPECT_FALSE(openNetworkSettings());
            continue;
        }
        ASSERT_TRUE(openNetworkSettings());
        // The script runs in its own process, so the record is polled for up to ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10'000));
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList recorded =
            QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // The first recorded line is $0, which must equal the absolute path in bin, showing that
        // the program was started by full path and not by bare name.
        EXPECT_EQ(recorded, QStringList(QDir(bin).filePath(QString::fromLatin1(c.expected)))
                                << c.arguments);
    }
}

// Relative PATH entries are ignored even when the working directory would make them resolve to the
// program.
TEST(NetworkSettingsTest, IgnoresRelativePathEntries) {
    const EnvironmentGuard guard;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
    install(dir.filePath("bin"), {"nm-connection-editor"}, dir.filePath("record"));
    QDir::setCurrent(dir.path());
    qputenv("PATH", "bin:.");
    EXPECT_FALSE(openNetworkSettings());
}

} // namespace
} // namespace vell
