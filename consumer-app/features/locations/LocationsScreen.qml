pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// The second tab: the catalog narrowed by a search text and a category filter, in catalog
// order. Choosing a row selects it through the controller; then `selected` is emitted and the
// shell shows its home tab. The page never changes the catalog.
FocusScope {
    id: screen

    property AppController controller
    signal selected

    property string _filter: LocationListing.defaultFilter
    readonly property var _rows: controller ? LocationListing.matching(controller.endpoints,
                                                                       search.text, _filter) : []
    // A pull-to-refresh is running; the pull indicator shows until it ends.
    property bool _refreshing: false
    property bool _alive: true
    readonly property bool _loading: controller ? controller.catalog.loading : false
    readonly property bool _failed: controller ? controller.catalog.loadError !== "" : false
    readonly property bool _consented: controller ? controller.choices.disclosureAccepted : false
    // What stands below the rows: the pull hint, or the one state that says why there are none
    // (consent missing, no match); none after a failed load, whose notice says what went wrong.
    readonly property string _below: _rows.length > 0 || _loading ? "hint"
                                     : !_consented ? "consent"
                                     : _failed ? "" : "no-match"
    // The height of everything on the page, for hosts that size it to its content.
    readonly property real contentHeight: list.contentHeight

    Component.onDestruction: _alive = false

    function _clear() {
        _filter = LocationListing.defaultFilter
        search.clear()
    }

    function _choose(endpointId) {
        search.focus = false
        const page = screen
        controller.select(endpointId, result => {
            if (result.ok && page._alive)
                page.selected()
        })
    }

    function _refresh() {
        if (_refreshing)
            return
        _refreshing = true
        const page = screen
        controller.refresh(() => {
            if (page._alive)
                page._refreshing = false
        })
    }

    Flickable {
        id: list
        objectName: "locations-list"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 28
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // Dragging takes the focus from the search, which hides an on-screen keyboard.
        onMovementStarted: search.focus = false
        onDragEnded: if (contentY < -pull.threshold) screen._refresh()

        ColumnLayout {
            id: column
            x: 24
            width: list.width - 48
            spacing: 0

            StyledText {
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: LocationsTexts.title
                textStyle: Theme.text.headlineSmall
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            StyledText {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: LocationsTexts.introduction
                color: Theme.colors.onSurfaceVariant
            }

            SearchField {
                id: search
                objectName: "search"
                Layout.fillWidth: true
                Layout.topMargin: 22
                placeholderText: LocationsTexts.searchHint
            }

            Flow {
                objectName: "filters"
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 8

                Repeater {
                    model: LocationListing.filterLabels

                    FilterChip {
                        required property string modelData
                        text: modelData
                        selected: modelData === screen._filter
                        onClicked: screen._filter = modelData
                    }
                }
            }

            StyledText {
                objectName: "summary"
                Layout.fillWidth: true
                Layout.topMargin: 20
                text: LocationListing.summary(screen._rows)
                textStyle: Theme.text.bodySmall
                Accessible.name: text
            }

            ProgressBar {
                objectName: "loading-bar"
                Layout.fillWidth: true
                Layout.topMargin: 14
                visible: screen._loading
                indeterminate: true
                Accessible.name: LocationsTexts.title

                background: Rectangle {
                    implicitHeight: 4
                    radius: 2
                    color: Theme.colors.surfaceContainerHighest
                }
                contentItem: Item {
                    clip: true

                    Rectangle {
                        width: parent.width * 0.35
                        height: parent.height
                        radius: 2
                        color: Theme.colors.primary

                        XAnimator on x {
                            from: -screen.width * 0.35
                            to: screen.width
                            duration: 1200
                            loops: Animation.Infinite
                            running: screen._loading
                        }
                    }
                }
            }

            NoticeCard {
                objectName: "load-error"
                Layout.topMargin: screen._loading ? 12 : 14
                visible: screen._failed
                tone: NoticeTone.Error

                ColumnLayout {
                    spacing: 4

                    Announcement {
                        Layout.fillWidth: true
                        text: screen.controller ? screen.controller.catalog.loadError : ""
                        urgent: true
                    }

                    TextButton {
                        objectName: "try-again"
                        Layout.leftMargin: -12
                        text: LocationsTexts.tryAgain
                        onClicked: screen.controller.refresh(null)
                    }
                }
            }

            ColumnLayout {
                objectName: "rows"
                Layout.fillWidth: true
                Layout.topMargin: screen._loading || screen._failed ? 12 : 14
                visible: screen._rows.length > 0
                spacing: 10

                Repeater {
                    model: screen._rows

                    LocationRow {
                        required property var modelData
                        Layout.fillWidth: true
                        endpoint: modelData
                        selected: modelData.id === screen.controller.catalog.selectedEndpointId
                        suggestedEndpointId: screen.controller.choices.suggestedEndpointId
                        enabled: !screen.controller.connection.busy
                        onClicked: screen._choose(modelData.id)
                    }
                }
            }

            StyledText {
                objectName: "pull-hint"
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: screen._below === "hint"
                text: LocationsTexts.pullHint
                textStyle: Theme.text.bodySmall
            }

            ColumnLayout {
                objectName: "consent-state"
                Layout.fillWidth: true
                Layout.topMargin: 32
                visible: screen._below === "consent"
                spacing: 8

                VectorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "outlined/lock"
                    size: 40
                    color: Theme.colors.onSurfaceVariant
                }

                StyledText {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    text: LocationsTexts.consentTitle
                    textStyle: Theme.text.titleMedium
                    Accessible.name: text
                }

                StyledText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: LocationsTexts.consentText
                    Accessible.name: text
                }

                TextButton {
                    objectName: "review-consent"
                    Layout.alignment: Qt.AlignHCenter
                    text: LocationsTexts.reviewConsent
                    onClicked: SettingsPages.askConsent(screen, screen.controller, null)
                }
            }

            ColumnLayout {
                objectName: "empty-state"
                Layout.fillWidth: true
                Layout.topMargin: 32
                visible: screen._below === "no-match"
                spacing: 8

                VectorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "outlined/search_off"
                    size: 40
                    color: Theme.colors.onSurfaceVariant
                }

                StyledText {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    text: LocationsTexts.emptyTitle
                    textStyle: Theme.text.titleMedium
                    Accessible.name: text
                }

                StyledText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: LocationsTexts.emptyText
                    Accessible.name: text
                }

                TextButton {
                    objectName: "clear-filters"
                    Layout.alignment: Qt.AlignHCenter
                    text: LocationsTexts.clearFilters
                    onClicked: screen._clear()
                }
            }
        }
    }

    // Shown while the list is pulled down and until the refresh it started has ended.
    ProgressRing {
        id: pull
        objectName: "pull-indicator"
        readonly property real threshold: 64

        anchors.horizontalCenter: parent.horizontalCenter
        y: screen._refreshing ? 16 : Math.min(16, -list.contentY - height)
        size: 28
        visible: screen._refreshing || list.contentY < 0
        opacity: screen._refreshing ? 1 : Math.min(1, -list.contentY / threshold)
    }
}
