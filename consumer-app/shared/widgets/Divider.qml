import QtQuick
import QtQuick.Layouts
import VellVPN

// A hairline between the rows of a card, or beside a navigation rail when `vertical`; it fills
// the layout it is in along its length.
Rectangle {
    property bool vertical: false

    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    implicitWidth: vertical ? Theme.divider.thickness : 0
    implicitHeight: vertical ? 0 : Theme.divider.thickness
    color: Theme.divider.color
}
