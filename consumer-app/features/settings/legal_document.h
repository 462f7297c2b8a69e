#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace LegalDocument {
Q_NAMESPACE
QML_ELEMENT

// The documents a legal page shows, in this order.
enum Value { Privacy, Terms };
Q_ENUM_NS(Value)
} // namespace LegalDocument

QString legalDocumentTitle(LegalDocument::Value document);
// Relative to the app's assets ("assets/legal/…").
QString legalDocumentAssetPath(LegalDocument::Value document);

// One block of a legal document: a heading (large for "# ", else a section heading) or a
// paragraph shown as written.
struct LegalBlock {
    enum class Kind { largeHeading, heading, paragraph };
    Kind kind = Kind::paragraph;
    QString text;

    bool operator==(const LegalBlock&) const = default;
};

// Blocks are separated by one blank line; only the leading "# " or "## " of a heading is markup,
// everything else stays as written.
QList<LegalBlock> legalBlocks(const QString& text);

} // namespace vell
