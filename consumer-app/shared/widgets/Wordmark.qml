import QtQuick
import QtQuick.Controls
import VellVPN

// The brand mark: the shield tile and the product name. Takes only the width it needs; given
// less, the name wraps and the tile keeps its size.
Item {
    id: wordmark

    property real size: 24

    implicitWidth: name.x + Math.ceil(name.implicitWidth)
    implicitHeight: Math.max(tile.height, name.height)

    Rectangle {
        id: tile
        objectName: "wordmark-tile"
        anchors.verticalCenter: parent.verticalCenter
        width: icon.size + 16
        height: icon.size + 16
        radius: 12
        color: Theme.colors.primaryContainer

        VectorIcon {
            id: icon
            anchors.centerIn: parent
            name: "round/shield"
            size: 23
            color: Theme.colors.onPrimaryContainer
        }
    }

    Label {
        id: name
        objectName: "wordmark-name"
        textFormat: Text.PlainText
        x: tile.width + 10
        anchors.verticalCenter: parent.verticalCenter
        // Whole pixels: a width a fraction short of the text would wrap it.
        width: Math.max(0, Math.min(Math.ceil(implicitWidth), wordmark.width - x))
        text: WidgetTexts.productName
        color: Theme.colors.onSurface
        font.pixelSize: wordmark.size
        font.weight: 600
        font.letterSpacing: -0.6
        wrapMode: Text.Wrap
    }
}
