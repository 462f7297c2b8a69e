/*
 * Moves a QML item among its siblings so tab order follows list order.
 */
#include "tab_order.h"

namespace vell {

void TabOrder::placeAfter(QQuickItem* item, QQuickItem* sibling) {
    if (!item || !sibling || item == sibling || item->parentItem() != sibling->parentItem()) return;
    item->stackAfter(sibling);
}

} // namespace vell
