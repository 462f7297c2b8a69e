/*
 * Tests the licence list. appLicenseSource reads each shipped licence text from an asset tree
 * under a root folder, LicenseRegistry gathers entries from the sources added to it, and
 * LicenseEntry splits a text into paragraphs. The fixture writes one file for each entry of
 * license_texts::kShipped into a temporary directory, and each file names its own asset path, so a
 * test can tell which file fed which entry. The tests fix the entries' order and package labels,
 * the error that names a missing asset, and the rule that sources run only when entries are read.
 */
#include "errors.h"
#include "licenses/app_licenses.h"
#include "licenses/license_registry.h"
#include "licenses/license_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vell {
namespace {

// An asset tree holding every shipped licence text, each naming its own file.
class AppLicensesTest : public ::testing::Test {
protected:
    // The assets/licenses folder is created before any file is written, because opening a QFile
    // for writing does not create missing parent folders.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("assets/licenses")));
        for (const license_texts::ShippedLicense& shipped : license_texts::kShipped) {
            // The asset path is converted using its stored length rather than read up to a
            // terminator.
            const QString asset = QString::fromUtf8(shipped.asset.data(),
                                                    static_cast<qsizetype>(shipped.asset.size()));
            QFile file(root() + asset);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(("Text of " + asset + "\n\nSecond paragraph.\n").toUtf8());
        }
    }
    // Asset paths are relative, so they are appended straight after this slash, for example giving
    // "<temp>/assets/licenses/Flag-Icons-MIT.txt".
    QString root() const { return dir.path() + QStringLiteral("/"); }

    QTemporaryDir dir;
};

TEST_F(AppLicensesTest, ListsTheShippedLicensesInOrderWithTheirLabelsAndTexts) {
    // appLicenseSource returns a callable; the trailing () runs it, and that call is what reads
    // the files.
    const QList<LicenseEntry> entries = appLicenseSource(root())();
    // One text can cover more than one package, as with libsodium and JSON for Modern C++, so each
    // expected entry is a list of labels.
    const QList<QStringList> expected{
        {"Flag icons"},
        {"WireGuard Android tunnel"},
        {"wireguard-go"},
        {"WireGuard Windows"},
        {"WireGuard Apple"},
        {"GCC runtime libraries", "mingw-w64 runtime"},
        {"libsodium", "JSON for Modern C++"},
        {"Qt"},
        {"QCoro"},
        {"QtKeychain"},
        {"OpenSSL"},
        {"Inter font"},
        {"Material icons"},
    };
    // ASSERT rather than EXPECT, so that a wrong count stops the test before the loop indexes past
    // the shorter list.
    ASSERT_EQ(entries.size(), expected.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].packages, expected[i]);
    // The file ends with a newline, yet this yields exactly two paragraphs, with no empty third
    // one.
    EXPECT_EQ(entries[0].paragraphs(),
              (QStringList{"Text of assets/licenses/Flag-Icons-MIT.txt", "Second paragraph."}));
    EXPECT_EQ(entries[1].paragraphs().first(), "Text of assets/licenses/WireGuard-Apache-2.0.txt");
    EXPECT_EQ(entries[3].paragraphs().first(), "Text of assets/licenses/WireGuard-Windows-MIT.txt");
    EXPECT_EQ(entries[4].paragraphs().first(), "Text of assets/licenses/WireGuard-Apple-MIT.txt");
}

// Removing one asset makes entries() throw a StorageError naming that path. Adding the source does
// not throw, because nothing is read until then.
TEST_F(AppLicensesTest, AMissingAssetFailsTheReadNamingItAndOnlyTheRead) {
    ASSERT_TRUE(QFile::remove(root() + "assets/licenses/WireGuard-Apple-MIT.txt"));
    LicenseRegistry registry;
    registry.addSource(appLicenseSource(root()));
    try {
        registry.entries();
        FAIL() << "a missing asset was not reported";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.text(),
                  "Could not load the license text assets/licenses/WireGuard-Apple-MIT.txt.");
    }
}

// The counter shows that addSource only stores the callable, and that entries() calls each source
// once, joining their results in the order the sources were added: first, second, third.
TEST(LicenseRegistryTest, SourcesRunOnlyWhenEntriesAreReadAndKeepTheirOrder) {
    int runs = 0;
    LicenseRegistry registry;
    registry.addSource([&runs] {
        ++runs;
        return QList<LicenseEntry>{{{"first"}, "a"}};
    });
    registry.addSource([] { return QList<LicenseEntry>{{{"second"}, "b"}, {{"third"}, "c"}}; });
    EXPECT_EQ(runs, 0);

    const QList<LicenseEntry> entries = registry.entries();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].packages, QStringList{"first"});
    EXPECT_EQ(entries[2].packages, QStringList{"third"});
}

// A line holding only spaces and tabs still counts as blank, text around the paragraphs is
// trimmed, and an empty text gives no paragraphs at all.
TEST(LicenseEntryTest, ParagraphsAreSeparatedByBlankLines) {
    const QList<std::pair<QString, QStringList>> cases{
        {"one\nline\n\ntwo", {"one\nline", "two"}},
        {"\n\n  one\n \t \n\n two  \n", {"one", "two"}},
        {"", {}},
    };
    for (const auto& [text, paragraphs] : cases)
        EXPECT_EQ((LicenseEntry{{}, text}.paragraphs()), paragraphs) << text.toStdString();
}

} // namespace
} // namespace vell
