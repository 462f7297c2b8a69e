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

        ToolButton {
            id: backButton
            objectName: "page-back"
            implicitWidth: 48
            implicitHeight: 48
            Accessible.name: WidgetTexts.back
            Accessible.onPressAction: if (backButton.enabled) backButton.clicked()
            onClicked: bar.back()

            contentItem: VectorIcon {
                name: "outlined/arrow_back"
                size: 24
                color: Theme.titleBar.foreground
            }
            background: Rectangle {
                radius: width / 2
                color: Theme.titleBar.foreground
                opacity: backButton.down ? 0.1 : backButton.hovered ? 0.06 : 0
            }

            FocusRing {
                controlRadius: backButton.width / 2
            }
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
