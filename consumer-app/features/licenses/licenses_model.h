#pragma once

#include "licenses/license_registry.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The licence page's list: empty until load() reads the registry, then every entry as
// {packages (labels joined), paragraphs}, or the reason the read failed.
class LicensesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit LicensesModel(QObject* parent = nullptr);
    LicensesModel(const LicenseRegistry& registry, QObject* parent);

    bool loaded() const { return _loaded; }
    QVariantList entries() const { return _entries; }
    QString error() const { return _error; }

    Q_INVOKABLE void load();

signals:
    void changed();

private:
    const LicenseRegistry& _registry;
    bool _loaded = false;
    QVariantList _entries;
    QString _error;
};

// Registers the licences the app ships, read from its resources, with the app's registry.
void registerAppLicenses();

} // namespace vell
