import QtQuick
import QtQuick.Layouts
import VellVPN

// The home page's connection status: a tile with the state's icon (a spinner while busy), the
// headline, what to do next, and the main button.
SurfaceCard {
    id: card

    property bool busy
    property bool established
    property bool failed
    property string headline

    // The main button was pressed: the shell decides between connecting and disconnecting.
    signal toggleConnection

    objectName: "status-card"
    padding: 22

    ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Rectangle {
                objectName: "status-tile"
                implicitWidth: 52
                implicitHeight: 52
                radius: 16
                color: card.established ? Theme.colors.secondaryContainer
                                        : Theme.colors.primaryContainer
                Accessible.ignored: true

                ProgressRing {
                    objectName: "status-spinner"
                    anchors.centerIn: parent
                    visible: card.busy
                    size: 24
                    strokeWidth: 2.5
                    color: Theme.colors.onPrimaryContainer
                }

                VectorIcon {
                    objectName: "status-icon"
                    anchors.centerIn: parent
                    visible: !card.busy
                    name: card.established ? "outlined/verified_user" : "outlined/shield"
                    size: 28
                    color: card.established ? Theme.colors.onSecondaryContainer
                                            : Theme.colors.onPrimaryContainer
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5

                StyledText {
                    Layout.fillWidth: true
                    text: HomeTexts.statusCaption
                    textStyle: Theme.text.bodySmall
                    font.weight: 600
                }

                Announcement {
                    objectName: "status-headline"
                    Layout.fillWidth: true
                    text: card.headline
                    textStyle: Theme.text.titleLarge
                    urgent: card.failed
                }
            }
        }

        StyledText {
            objectName: "status-explanation"
            Layout.fillWidth: true
            Layout.topMargin: 18
            text: card.established ? HomeTexts.active
                                   : card.busy ? HomeTexts.pleaseWait
                                               : HomeTexts.chooseThenConnect
            color: Theme.colors.onSurfaceVariant
        }

        ConnectButton {
            Layout.fillWidth: true
            Layout.topMargin: 24
            connected: card.established
            inProgress: card.busy
            onClicked: card.toggleConnection()
        }
    }
}
