#pragma once

#include "legal_document.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The text of one legal document, loaded from the app's assets on the next turn of the event
// loop after it was asked for, and split into blocks for the page to show.
class LegalText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The asset's path relative to the app's assets; setting it starts a new load.
    Q_PROPERTY(QString assetPath READ assetPath WRITE setAssetPath NOTIFY assetPathChanged)
    Q_PROPERTY(Status status READ status NOTIFY loadChanged)
    // Each block as {kind: "largeHeading" | "heading" | "paragraph", text}.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY loadChanged)

public:
    enum Status { Loading, Ready, Failed };
    Q_ENUM(Status)

    using QObject::QObject;

    QString assetPath() const { return _assetPath; }
    void setAssetPath(const QString& path);
    Status status() const { return _status; }
    QVariantList blocks() const { return _blocks; }

    // Starts a new load; an earlier one still pending is dropped.
    Q_INVOKABLE void reload();

signals:
    void assetPathChanged();
    void loadChanged();

private:
    void _finish(quint64 load);

    QString _assetPath;
    Status _status = Loading;
    QVariantList _blocks;
    quint64 _load = 0;
};

} // namespace vell
