/*
 * Maps a legal document to its title and asset path, and splits a document's text into heading and
 * paragraph blocks.
 */
#include "legal_document.h"

#include "settings_texts.h"

#include <QRegularExpression>

namespace vell {

QString legalDocumentTitle(LegalDocument::Value document) {
    // Any value other than Terms gets the privacy title; the asset path below follows the same
    // rule.
    return QString::fromUtf8(document == LegalDocument::Terms ? texts::legal::kTermsTitle
                                                              : texts::legal::kPrivacyTitle);
}

QString legalDocumentAssetPath(LegalDocument::Value document) {
    return QString::fromUtf8(document == LegalDocument::Terms ? texts::legal::kTermsAsset
                                                              : texts::legal::kPrivacyAsset);
}

QList<LegalBlock> legalBlocks(const QString& text) {
    // The blank line between blocks may use LF or CRLF endings.
    static const QRegularExpression separator(QStringLiteral("\r?\n\r?\n"));
    static const QRegularExpression headingMark(QStringLiteral("^#{1,2} "));
    QList<LegalBlock> blocks;
    // Trimming first keeps blank lines at either end of the text from becoming empty blocks.
    for (QString block : text.trimmed().split(separator)) {
        LegalBlock parsed;
        if (block.startsWith(QLatin1Char('#'))) {
            // Any block starting with # is a heading: "# " makes it large, and anything else, such
            // as "## " or "###", makes a section heading. The mark is removed only for one or two
            // hashes and a space, so "### Terms" keeps its hashes.
            parsed.kind = block.startsWith(QStringLiteral("# ")) ? LegalBlock::Kind::largeHeading
                                                                 : LegalBlock::Kind::heading;
            const QRegularExpressionMatch mark = headingMark.match(block);
            if (mark.hasMatch()) block.remove(0, mark.capturedLength());
        }
        parsed.text = std::move(block);
        blocks.append(std::move(parsed));
    }
    return blocks;
}

} // namespace vell
