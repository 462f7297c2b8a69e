#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vell {

// What the locations page shows of the catalog: the rows that match the search and the filter,
// in catalog order, their summary, and each row's texts. Rows are the controller's endpoint maps.
class LocationListing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)
    Q_PROPERTY(QString defaultFilter READ defaultFilter CONSTANT)

public:
    using QObject::QObject;

    static QStringList filterLabels();
    static QString defaultFilter();

    // The endpoints whose city, country, code and raw category contain the trimmed, lower-cased
    // search, and whose category is the filter's (any for the first filter or an unknown label).
    Q_INVOKABLE static QVariantList matching(const QVariantList& endpoints, const QString& search,
                                             const QString& filter);
    // "N locations · M countries", with M the distinct country codes (case counts).
    Q_INVOKABLE static QString summary(const QVariantList& rows);
    // The row's first subtitle line: country and the category as shown.
    Q_INVOKABLE static QString place(const QVariantMap& row);
    // The row's second subtitle line: availability, and whether it is the suggested one.
    Q_INVOKABLE static QString availability(const QVariantMap& row,
                                            const QString& suggestedEndpointId);

private:
    static const char* _availabilityLabel(const QVariantMap& row);
};

} // namespace vell
