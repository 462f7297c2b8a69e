#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

namespace texts {
inline constexpr char kProductName[] = "VellVPN";
// Shown in a flag box for a country code that is not two Latin letters.
inline constexpr char kUnknownCountry[] = "?";
// The back button of a page's title bar, for assistive technology.
inline constexpr char kBack[] = "Back";
} // namespace texts

// The shared components' texts, for QML.
class WidgetTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString back READ back CONSTANT)

public:
    using QObject::QObject;

    static QString productName() { return QString::fromUtf8(texts::kProductName); }
    static QString back() { return QString::fromUtf8(texts::kBack); }
};

} // namespace vell
