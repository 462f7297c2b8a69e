/*
 * Collects licence sources in a process-wide registry and runs them in order on each entries call;
 * paragraphs splits a licence text at blank lines.
 */
#include "license_registry.h"

#include <QRegularExpression>

namespace vell {

QStringList LicenseEntry::paragraphs() const {
    // Lines of only spaces or tabs count as blank, and \s* swallows any further ones.
    static const QRegularExpression blankLines(QStringLiteral("\\n[ \\t]*\\n\\s*"));
    return text.trimmed().split(blankLines, Qt::SkipEmptyParts);
}

void LicenseRegistry::addSource(LicenseSource source) {
    _sources.append(std::move(source));
}

QList<LicenseEntry> LicenseRegistry::entries() const {
    QList<LicenseEntry> result;
    for (const LicenseSource& source : _sources)
        result.append(source());
    return result;
}

LicenseRegistry& licenseRegistry() {
    static LicenseRegistry registry;
    return registry;
}

} // namespace vell
