import QtQuick
import VellVPN

// A row of a settings card, led by an icon.
ListRow {
    id: tile

    property string iconName

    titleStyle: Theme.text.bodyLarge

    VectorIcon {
        objectName: "tile-icon"
        implicitWidth: 24
        implicitHeight: 24
        name: tile.iconName
        size: 24
        color: tile.style.iconColor
    }
}
