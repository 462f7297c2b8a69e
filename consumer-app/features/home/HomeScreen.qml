import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// The first main page: the connection status, the main button, the chosen location, the way to
// the Shield details and the privacy promise. Every value is read from the controller; the page
// keeps only the pull-to-refresh indicator's state.
Flickable {
    id: home

    required property var controller
    readonly property bool busy: controller.busy
    readonly property bool established: controller.statusEstablished
    readonly property bool failed: controller.statusPhase === "error"
    readonly property var selected: controller.selectedEndpoint
    // A refresh started by pulling the list is running.
    property bool refreshing: false

    // The shell selects the locations page, and runs its connect/disconnect decision.
    signal chooseLocation
    signal toggleConnection

    objectName: "home-screen"
    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 24 + 28
    // Shorter content than the view can still be pulled.
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}

    function pullToRefresh() {
        if (refreshing)
            return
        refreshing = true
        controller.refresh(function () {
            home.refreshing = false
        })
    }

    onDragEnded: {
        if (contentY < -64)
            pullToRefresh()
    }

    ProgressRing {
        objectName: "pull-indicator"
        visible: home.refreshing
        // Stays at the top of the view, also while the list is pulled down.
        y: home.contentY + 8
        anchors.horizontalCenter: parent.horizontalCenter
        size: 28
        strokeWidth: 2.5
        z: 1
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: home.width - 48
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Wordmark {
                Layout.fillWidth: true
                size: 25
            }

            IconButton {
                objectName: "appearance-button"
                text: HomeTexts.appearance
                toolTip: HomeTexts.appearance
                iconName: "outlined/contrast"
                onClicked: SettingsPages.showAppearanceChooser(home, home.controller)
            }
        }

        StyledText {
            Layout.fillWidth: true
            Layout.topMargin: 28
            text: HomeTexts.tagline
            textStyle: Theme.text.bodySmall
        }

        StatusCard {
            Layout.topMargin: 16
            busy: home.busy
            established: home.established
            failed: home.failed
            headline: HomeTexts.headline(home.controller.statusPhase,
                                         home.controller.statusHandshakeAt !== null)
            onToggleConnection: home.toggleConnection()
        }

        NoticeCard {
            objectName: "connection-notice"
            Layout.topMargin: 16
            visible: home.controller.statusHasMessage
            tone: home.failed ? NoticeTone.Error : NoticeTone.Information

            Announcement {
                objectName: "connection-message"
                text: home.controller.statusMessage
                urgent: home.failed
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 22

            StyledText {
                Layout.fillWidth: true
                text: HomeTexts.locationTitle
                textStyle: Theme.text.titleMedium
                Accessible.role: Accessible.Heading
            }

            TextButton {
                objectName: "change-location"
                text: HomeTexts.change
                enabled: !home.busy
                onClicked: home.chooseLocation()
            }
        }

        LocationCard {
            Layout.topMargin: 4
            enabled: !home.busy
            endpoint: home.selected
            onChooseLocation: home.chooseLocation()
        }

        StyledText {
            objectName: "load-error"
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: home.controller.loadError !== ""
            text: home.controller.loadError
            textStyle: Theme.text.bodyMedium
        }

        TextButton {
            objectName: "refresh-locations"
            Layout.alignment: Qt.AlignLeft
            // Its label, not its padding, lines up with the error text above.
            Layout.leftMargin: -leftPadding
            visible: home.controller.loadError !== ""
            enabled: !home.controller.loading
            text: HomeTexts.refreshLocations
            onClicked: home.controller.refresh(null)
        }

        SurfaceCard {
            Layout.topMargin: 24

            ListRow {
                objectName: "home-shield"
                title: HomeTexts.shieldTitle
                subtitle: HomeTexts.shieldSubtitle
                onClicked: SettingsPages.openShieldDetails(home)

                VectorIcon {
                    implicitWidth: 24
                    implicitHeight: 24
                    name: "outlined/verified_user"
                    size: 24
                    color: Theme.colors.primary
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 20
            spacing: 8

            VectorIcon {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 18
                implicitHeight: 18
                name: "outlined/lock"
                size: 18
                color: Theme.colors.onSurfaceVariant
            }

            StyledText {
                Layout.fillWidth: true
                text: HomeTexts.footer
                textStyle: Theme.text.bodySmall
            }
        }
    }
}
