import QtQuick
import VellVPN

// What keyboard use of the window needs beyond the toolkit's own: a control that gets the focus
// from the keyboard is scrolled into view in every scrolling view around it, and Enter presses
// the focused button as Space does (the Windows convention; dialogs hold their own).
Item {
    id: keyboard

    readonly property var focused: Window.activeFocusItem
    // Space kept between a revealed control and the edge of its view.
    readonly property real margin: 16

    onFocusedChanged: {
        if (focused && focused.focusReason !== Qt.MouseFocusReason)
            reveal(focused);
    }

    // Scrolls each Flickable around `item`, innermost first, until the item is in view; an item
    // taller than the view shows its top.
    function reveal(item) {
        let inner = item;
        for (let view = item.parent; view; view = view.parent) {
            if (view.flickableDirection === undefined || view.contentItem === undefined)
                continue;
            const place = inner.mapToItem(view.contentItem, 0, 0, inner.width, inner.height);
            const top = place.y - margin;
            const bottom = place.y + place.height + margin;
            let y = view.contentY;
            if (top < y || bottom - top > view.height)
                y = top;
            else if (bottom > y + view.height)
                y = bottom - view.height;
            const lowest = view.originY - view.topMargin;
            const highest = Math.max(lowest, view.originY + view.contentHeight + view.bottomMargin
                                     - view.height);
            view.contentY = Math.min(Math.max(y, lowest), highest);
            inner = view;
        }
    }

    EnterPressesButton {}
}
