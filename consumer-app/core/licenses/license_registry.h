#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vell {

// One licence shown on the licence page: the packages it covers and its text, whose
// paragraphs are separated by blank lines.
struct LicenseEntry {
    QStringList packages;
    QString text;

    QStringList paragraphs() const;
};

// Produces its entries when asked; may throw when a text cannot be read.
using LicenseSource = std::function<QList<LicenseEntry>()>;

// The licences the app ships. Sources are registered at start-up and run only when a licence
// page asks for the entries, so reading the texts never costs start-up time or stops it.
class LicenseRegistry {
public:
    void addSource(LicenseSource source);
    // Every source's entries, in the order the sources were added. A failing source fails
    // the whole read.
    QList<LicenseEntry> entries() const;

private:
    QList<LicenseSource> _sources;
};

// The registry the running app registers its sources with and its licence page reads.
LicenseRegistry& licenseRegistry();

} // namespace vell
