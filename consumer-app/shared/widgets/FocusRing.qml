import QtQuick
import VellVPN

// The keyboard focus indicator of the control it is placed in: an outline in the theme's focus
// colour, shown while the control has focus from the keyboard (Tab, Shift-Tab), not after a
// click. Around the control's edge by default; `inside` draws it within the edge, for controls
// whose parent clips them (the rows of a card, the options of a dialog).
Rectangle {
    // The control whose focus it shows, and the corner radius of that control's shape.
    property var control: parent
    property real controlRadius: 0
    property bool inside: false
    readonly property real _margin: inside ? Theme.focusRing.offset : -Theme.focusRing.offset

    objectName: "focus-ring"
    anchors.fill: parent
    anchors.margins: _margin
    visible: control ? control.visualFocus === true : false
    radius: Math.max(0, controlRadius - _margin)
    color: "transparent"
    border.width: Theme.focusRing.width
    border.color: Theme.focusRing.color
    antialiasing: true
}
