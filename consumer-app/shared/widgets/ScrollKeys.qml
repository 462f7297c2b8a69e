import QtQuick
import VellVPN

// Reading a view that holds nothing to focus, from the keyboard: this item takes the view's place
// in the tab order, and while it has the focus the arrow keys scroll the view by a step, Page Up
// and Page Down by a view's height less a step, Home and End to either end. The focus ring shows
// inside the view's edge. It takes no pointer input, so the view still scrolls by hand.
Item {
    id: keys

    required property Flickable view
    // What assistive technology calls the view: the page's title.
    required property string name
    readonly property real step: 48

    anchors.fill: view
    visible: view.visible
    activeFocusOnTab: true
    Accessible.role: Accessible.Pane
    Accessible.name: name
    Accessible.focusable: true

    function scrollTo(y) {
        const lowest = view.originY - view.topMargin;
        const highest = Math.max(lowest, view.originY + view.contentHeight + view.bottomMargin
                                 - view.height);
        view.contentY = Math.min(Math.max(y, lowest), highest);
    }

    // A list knows the height of its rows only once it has made them, so it goes to an end
    // again until the rows made on the way have settled it.
    function toEnd(last) {
        for (let i = 0; i < 8; ++i) {
            scrollTo(last ? Infinity : -Infinity);
            if (view.forceLayout === undefined)
                return;
            view.forceLayout();
            if (last ? view.atYEnd : view.atYBeginning)
                return;
        }
    }

    Keys.onPressed: event => {
        const y = view.contentY;
        const page = Math.max(step, view.height - step);
        switch (event.key) {
        case Qt.Key_Up: scrollTo(y - step); break;
        case Qt.Key_Down: scrollTo(y + step); break;
        case Qt.Key_PageUp: scrollTo(y - page); break;
        case Qt.Key_PageDown: scrollTo(y + page); break;
        case Qt.Key_Home: toEnd(false); break;
        case Qt.Key_End: toEnd(true); break;
        default: return;
        }
        event.accepted = true;
    }

    FocusRing {
        control: null
        inside: true
        visible: keys.activeFocus
    }
}
