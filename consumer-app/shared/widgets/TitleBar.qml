import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// The title bar of a page opened on top of another: a back button and the page's title, on the
// page background, never raised.
ToolBar {
    id: bar

    property string title

    // The back action: the page closes itself.
    signal back

    implicitHeight: 64
    leftPadding: 4
    rightPadding: 16

    background: Rectangle {
        color: Theme.titleBar.background
    }

    RowLayout {
        anchors.fill: parent
        spacing: 4

        IconButton {
            objectName: "page-back"
            text: WidgetTexts.back
            iconName: "outlined/arrow_back"
            iconColor: Theme.titleBar.foreground
            tintColor: Theme.titleBar.foreground
            onClicked: bar.back()
        }

        Label {
            objectName: "page-title"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: bar.title
            color: Theme.titleBar.foreground
            font.pixelSize: Theme.text.titleLarge.size
            font.weight: Theme.text.titleLarge.weight
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
