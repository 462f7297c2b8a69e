#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vell {

// Tab follows the order of an item's children. A list makes and reuses its rows in the order
// they scroll into view, so each row takes its place among its siblings itself.
class TabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Moves `item` right after `sibling` among their parent's children; nothing when they are
    // not siblings.
    Q_INVOKABLE static void placeAfter(QQuickItem* item, QQuickItem* sibling);
};

} // namespace vell
