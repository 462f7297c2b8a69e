/*
 * Fills the licence page's list from a registry when load is called, and registers the app's own
 * licences with the app's registry.
 */
#include "licenses_model.h"

#include "asset_paths.h"
#include "errors.h"
#include "licenses/app_licenses.h"

#include <QVariantMap>

namespace vell {

// The default model reads the app-wide registry that registerAppLicenses adds to.
LicensesModel::LicensesModel(QObject* parent) : LicensesModel(licenseRegistry(), parent) {}

LicensesModel::LicensesModel(const LicenseRegistry& registry, QObject* parent)
    : QObject(parent), _registry(registry) {}

void LicensesModel::load() {
    QVariantList entries;
    QString error;
    try {
        for (const LicenseEntry& entry : _registry.entries())
            entries.append(
                QVariantMap{{QStringLiteral("packages"), entry.packages.join(QStringLiteral(", "))},
                            {QStringLiteral("paragraphs"), entry.paragraphs()}});
    } catch (const AppError& failure) {
        // A failure part way through drops the entries already read, so the page shows either
        // every entry or only the error.
        entries.clear();
        error = failure.text();
    } catch (const std::exception& failure) {
        entries.clear();
        error = QString::fromLocal8Bit(failure.what());
    }
    // Each call replaces both entries and error, so loading again after a failure clears the old
    // error.
    _entries = std::move(entries);
    _error = std::move(error);
    _loaded = true;
    // Emitted even when nothing differs; changed is the notify signal of all three properties.
    emit changed();
}

void registerAppLicenses() {
    licenseRegistry().addSource(appLicenseSource(assetPath(QString())));
}

} // namespace vell
