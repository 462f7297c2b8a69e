import QtQuick
import VellVPN

// Enter presses the focused button as Space does (the Windows convention). A modal dialog keeps
// the window's shortcuts from its own controls, so each dialog holds one of these too, `active`
// while it is open; then only one is active at a time.
Item {
    id: enter

    property bool active: true
    readonly property var focused: Window.activeFocusItem

    function _pressable(item) {
        return item !== null && item.enabled && typeof item.clicked === "function"
            && item.checkable !== undefined;
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        autoRepeat: false
        enabled: enter.active && enter._pressable(enter.focused)
        onActivated: enter.focused.clicked()
    }
}
