/*
 * Checks each legal document's title and asset path, and how legalBlocks splits a Markdown-like
 * text into large headings, headings and paragraphs. The cases fix the splitting rules: blocks are
 * parted by exactly one blank line with either line ending, a leading "# " or "## " marks a
 * heading and is removed, all other markup stays as written, and the whole text is trimmed first.
 */
#include "legal_document.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vell {

// Lets gtest print a LegalBlock in failure messages as its kind's number followed by its quoted
// text. It sits in namespace vell, beside LegalBlock, so that argument lookup finds it.
inline void PrintTo(const LegalBlock& block, std::ostream* out) {
    *out << static_cast<int>(block.kind) << ":\"" << block.text.toStdString() << '"';
}

namespace {

using Kind = LegalBlock::Kind;

LegalBlock block(Kind kind, const char* text) {
    return {kind, QString::fromUtf8(text)};
}

TEST(LegalDocument, TitlesAndAssetsInOrder) {
    EXPECT_EQ(legalDocumentTitle(LegalDocument::Privacy), "Privacy Policy");
    EXPECT_EQ(legalDocumentAssetPath(LegalDocument::Privacy), "assets/legal/privacy_policy.md");
    EXPECT_EQ(legalDocumentTitle(LegalDocument::Terms), "Terms of Use");
    EXPECT_EQ(legalDocumentAssetPath(LegalDocument::Terms), "assets/legal/terms_of_use.md");
}

TEST(LegalDocument, HeadingsParagraphsAndMixedLineEndings) {
    const QString text =
        QStringLiteral("# Title\n\nFirst line\nsecond line\r\n\r\n## Section\n\nLast");
    // The "\r\n\r\n" after "second line" separates blocks just as "\n\n" does, while the single
    // line break inside the paragraph is kept as "\n".
    EXPECT_EQ(legalBlocks(text),
              (QList<LegalBlock>{block(Kind::largeHeading, "Title"),
                                 block(Kind::paragraph, "First line\nsecond line"),
                                 block(Kind::heading, "Section"), block(Kind::paragraph, "Last")}));
}

TEST(LegalDocument, OnlyTheMarkupOfAHeadingIsRemoved) {
    struct Case {
        const char* text;
        LegalBlock expected;
    };
    // In these cases any text starting with '#' becomes a heading. Only an exact "# " or "## "
    // prefix is stripped, so "#Letter" and "### Three" keep their text whole, and "# # Nested"
    // loses only its first marker.
    const Case cases[] = {
        {"#Letter", block(Kind::heading, "#Letter")},
        {"### Three", block(Kind::heading, "### Three")},
        {"## Two", block(Kind::heading, "Two")},
        {"# # Nested", block(Kind::largeHeading, "# Nested")},
        {"Text with # inside", block(Kind::paragraph, "Text with # inside")},
        {"*stays* [as](written)", block(Kind::paragraph, "*stays* [as](written)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legalBlocks(QString::fromUtf8(c.text)), QList<LegalBlock>{c.expected}) << c.text;
}

TEST(LegalDocument, SeparatorsAreExactlyOneBlankLine) {
    // Three line breaks: the third starts the next block; a line of spaces separates nothing.
    EXPECT_EQ(legalBlocks(QStringLiteral("One\n\n\nTwo")),
              (QList<LegalBlock>{block(Kind::paragraph, "One"), block(Kind::paragraph, "\nTwo")}));
    EXPECT_EQ(legalBlocks(QStringLiteral("One\n  \nTwo")),
              QList<LegalBlock>{block(Kind::paragraph, "One\n  \nTwo")});
    // White space around the whole text is trimmed first.
    EXPECT_EQ(legalBlocks(QStringLiteral("\n\n  # Title  \n\n")),
              QList<LegalBlock>{block(Kind::largeHeading, "Title")});
}

} // namespace
} // namespace vell
