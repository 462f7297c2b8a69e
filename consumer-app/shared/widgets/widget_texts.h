#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace texts {
inline constexpr char kProductName[] = "VellVPN";
// Shown in a flag box for a country code that is not two Latin letters.
inline constexpr char kUnknownCountry[] = "?";
} // namespace texts

// The shared components' texts, for QML.
class WidgetTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString productName READ productName CONSTANT)

public:
    using QObject::QObject;

    static QString productName() { return QString::fromUtf8(texts::kProductName); }
};

} // namespace vell
