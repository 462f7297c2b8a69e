import QtQuick
import QtQuick.Controls
import VellVPN

// A round button that shows only an icon: a tinted circle when hovered or pressed, the focus
// ring around the circle. Assistive technology reads it as a button named by its `text`, which
// is never drawn; a non-empty `toolTip` is shown on hover and on keyboard focus.
ToolButton {
    id: button

    property string iconName
    property real iconSize: Theme.icon.size
    property color iconColor: Theme.icon.color
    // The colour of the hover and press tint.
    property color tintColor: Theme.colors.onSurface
    property string toolTip

    implicitWidth: 48
    implicitHeight: 48
    Accessible.name: text
    Accessible.onPressAction: if (button.enabled) button.clicked()

    PlainToolTip {
        visible: button.toolTip !== "" && (button.hovered || button.visualFocus)
        text: button.toolTip
    }

    contentItem: VectorIcon {
        name: button.iconName
        size: button.iconSize
        color: button.iconColor
    }
    background: Rectangle {
        radius: width / 2
        color: button.tintColor
        opacity: button.down ? 0.1 : button.hovered ? 0.06 : 0
    }

    FocusRing {
        controlRadius: button.width / 2
    }
}
