/*
 * Checks that LicensesModel reads its registry only when load() is called. Each entry is exposed
 * as a map holding its packages joined by ", " and its paragraph list. When the source throws, the
 * model stays loaded, holds no entries, and shows the StorageError's text as its error.
 */
#include "errors.h"
#include "licenses_model.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

TEST(LicensesModelTest, ReadsOnlyWhenAskedAndShowsWhyAReadFailed) {
    LicenseRegistry registry;
    bool broken = false;
    registry.addSource([&broken] {
        if (broken) throw StorageError("Could not load the license text assets/licenses/X.txt.");
        return QList<LicenseEntry>{{{"libsodium", "JSON for Modern C++"}, "One.\n\nTwo."}};
    });
    LicensesModel model(registry, nullptr);
    EXPECT_FALSE(model.loaded());

    model.load();
    ASSERT_EQ(model.entries().size(), 1);
    const QVariantMap entry = model.entries().first().toMap();
    EXPECT_EQ(entry.value("packages").toString(), "libsodium, JSON for Modern C++");
    EXPECT_EQ(entry.value("paragraphs").toStringList(), (QStringList{"One.", "Two."}));
    EXPECT_EQ(model.error(), "");

    // Loading again after the source starts failing drops the entries from the earlier successful
    // load.
    broken = true;
    model.load();
    EXPECT_TRUE(model.loaded());
    EXPECT_TRUE(model.entries().isEmpty());
    EXPECT_EQ(model.error(), "Could not load the license text assets/licenses/X.txt.");
}

} // namespace
} // namespace vell
