import QtQuick

// Holds one page of the shell while it is active, built from `page` with the initial properties
// `properties` and the slot's size. Unlike a Loader it hands the page its required properties as
// it is built, so that a page's Component needs nothing from the shell's scope. A focus scope,
// as a Loader is.
FocusScope {
    id: slot

    property Component page
    property var properties: ({})
    property bool active: true
    // The page while the slot is active, otherwise null.
    readonly property Item item: _item
    property Item _item: null

    function _drop() {
        if (slot._item === null)
            return;
        // Gone from the window at once, as with a Loader: a deferred deletion waits for the
        // event loop it was asked in.
        slot._item.visible = false;
        slot._item.parent = null;
        slot._item.destroy();
        slot._item = null;
    }
    function _sync() {
        if (!slot.active)
            slot._drop();
        else if (slot._item === null && slot.page !== null)
            slot._item = slot.page.createObject(slot, Object.assign({
                width: Qt.binding(() => slot.width),
                height: Qt.binding(() => slot.height)
            }, slot.properties));
    }

    onActiveChanged: slot._sync()
    onPageChanged: {
        slot._drop();
        slot._sync();
    }
    Component.onCompleted: slot._sync()
}
