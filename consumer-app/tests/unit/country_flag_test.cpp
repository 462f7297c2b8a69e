/*
 * Tests flagFace, which turns a country code into either a bundled flag image path or a text
 * label.
 */
#include "country_flag.h"

#include <gtest/gtest.h>

using namespace vell;

// The eight known codes map case-insensitively to a lowercase asset path with an empty label.
TEST(CountryFlag, ImagesForTheEightCodesInAnyCase) {
    for (const char* code : {"gb", "Gb", "GB", "gB"})
        EXPECT_EQ(flagFace(QString::fromUtf8(code)), (FlagFace{"assets/flags/gb.png", {}})) << code;
    for (const char* code : {"IN", "SG", "DE", "US", "AU", "NL", "CA"}) {
        const QString upper = QString::fromUtf8(code);
        EXPECT_EQ(flagFace(upper).asset, "assets/flags/" + upper.toLower() + ".png");
        EXPECT_TRUE(flagFace(upper).label.isEmpty());
    }
}

// Any other code is uppercased when it is exactly two ASCII letters and otherwise becomes a
// question mark, so whitespace, digits, a third letter and non-ASCII letters all fail.
TEST(CountryFlag, OtherCodesShowTwoCapitalLettersOrAQuestionMark) {
    const std::vector<std::pair<QString, QString>> cases{
        {"fr", "FR"}, {"Jp", "JP"},          {"", "?"},        {"fra", "?"},
        {"F1", "?"},  {"GB\n", "?"},         {"\nGB", "?"},    {" gb", "?"},
        {"G", "?"},   {"12", "?"},           {"\u00e9s", "?"}, {"ZZ", "ZZ"},
        {"g-", "?"},  {"\u0391\u0392", "?"}, {"GBR", "?"},
    };
    for (const auto& [code, label] : cases) {
        EXPECT_EQ(flagFace(code), (FlagFace{{}, label})) << code.toStdString();
    }
}
