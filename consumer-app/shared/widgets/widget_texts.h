#pragma once

#include "qml_constant.h"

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
    VELL_QML_TEXT(productName, texts::kProductName)
    VELL_QML_TEXT(back, texts::kBack)

public:
    using QObject::QObject;
};

} // namespace vell
