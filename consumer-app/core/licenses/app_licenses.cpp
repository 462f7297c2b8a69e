/*
 * Builds a licence source that, each time it runs, turns every shipped-licence record into an
 * entry. The non-empty package labels become the package list, and the asset file under assetRoot
 * becomes the text.
 */
#include "licenses/app_licenses.h"

#include "errors.h"
#include "licenses/license_texts.h"

#include <QFile>

namespace vell {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString readAsset(const QString& assetRoot, const QString& asset) {
    QFile file(assetRoot + asset);
    // The first unreadable asset aborts the run, and the entries already built are dropped.
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QString::fromUtf8(license_texts::kUnreadable).arg(asset));
    return QString::fromUtf8(file.readAll());
}

} // namespace

LicenseSource appLicenseSource(QString assetRoot) {
    return [assetRoot = std::move(assetRoot)] {
        QList<LicenseEntry> entries;
        for (const license_texts::ShippedLicense& shipped : license_texts::kShipped) {
            LicenseEntry entry;
            for (std::string_view package : shipped.packages)
                if (!package.empty()) entry.packages.append(fromView(package));
            entry.text = readAsset(assetRoot, fromView(shipped.asset));
            entries.append(std::move(entry));
        }
        return entries;
    };
}

} // namespace vell
