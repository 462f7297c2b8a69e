import QtQuick
import QtQuick.Templates as T
import VellVPN

// The short label of an icon button, in the theme's inverse colours, centred below the button
// after a moment of hovering or focus. Declared inside the button it names, which it takes as
// its parent; the toolkit's own tooltip would be a white box with a black border in either theme.
T.ToolTip {
    id: tip

    objectName: "tooltip"
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height + 4 : 0
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(24, contentHeight + topPadding + bottomPadding)
    margins: 8
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    delay: 500
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                 | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        objectName: "tooltip-text"
        text: tip.text
        textFormat: Text.PlainText
        color: Theme.colors.onInverseSurface
        font.pixelSize: Theme.text.bodySmall.size
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        objectName: "tooltip-background"
        radius: 4
        color: Theme.colors.inverseSurface
    }
}
