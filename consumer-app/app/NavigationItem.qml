import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import VellVPN

// One destination of the rail or the bottom bar: the icon on its indicator, the label below.
T.TabButton {
    id: item

    property var style: Theme.rail
    property string iconName: ""
    property string selectedIconName: iconName
    property bool selected: false

    implicitWidth: Math.max(64, implicitContentWidth + 8)
    implicitHeight: implicitContentHeight
    focusPolicy: Qt.StrongFocus
    checkable: false
    autoExclusive: false
    checked: selected
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Column {
        spacing: 4

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 32
            radius: 16
            color: item.selected ? item.style.indicator : "transparent"

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: item.style.iconColor
                opacity: item.pressed ? 0.12 : item.hovered ? 0.08 : 0
            }
            FocusRing {
                control: item
                controlRadius: parent.radius
            }
            VectorIcon {
                anchors.centerIn: parent
                name: item.selected ? item.selectedIconName : item.iconName
                size: 24
                color: item.selected ? item.style.selectedIconColor : item.style.iconColor
            }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.text
            textFormat: Text.PlainText
            font.pixelSize: item.style.labelSize
            font.weight: item.selected ? item.style.selectedLabelWeight : item.style.labelWeight
            color: item.selected ? item.style.selectedLabelColor : item.style.labelColor
        }
    }
}
