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

    property string _filter: LocationsTexts.defaultFilter
    // A pull-to-refresh is running; the pull indicator shows until it ends.
    property bool _refreshing: false
    property bool _alive: true
    readonly property bool _loading: controller ? controller.catalog.loading : false
    readonly property bool _failed: controller ? controller.catalog.loadError !== "" : false
    readonly property bool _consented: controller ? controller.choices.disclosureAccepted : false
    // What stands below the rows: the pull hint, or the one state that says why there are none
    // (consent missing, no match); none after a failed load, whose notice says what went wrong.
    readonly property string _below: rows.count > 0 || _loading ? "hint"
                                     : !_consented ? "consent"
                                     : _failed ? "" : "no-match"
    // The height of everything on the page, for hosts that size it to its content.
    readonly property real contentHeight: list.topMargin + list.contentHeight + list.bottomMargin

    Component.onDestruction: _alive = false

    EndpointFilterModel {
        id: rows
        sourceModel: screen.controller ? screen.controller.endpoints : null
        filter: screen._filter
    }

    function _clear() {
        rows.clear()
        _filter = LocationsTexts.defaultFilter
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

    // How far the list is pulled down past its top.
    readonly property real _pulled: list.originY - list.topMargin - list.contentY

    ListView {
        id: list
        objectName: "locations-list"
        anchors.fill: parent
        model: rows
        spacing: 10
        // Rows are reached with Tab like every other control; no current row moves the view.
        currentIndex: -1
        keyNavigationEnabled: false
        // Rows that a search hides wait for the next ones it shows, instead of being remade.
        reuseItems: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // The header and the states below stand in the margins above and below the rows; the
        // rows are the list's own, made only while in view.
        topMargin: header.height
        bottomMargin: footer.height
        // A taller header pushes the rows down, as in a column, and stays in place itself.
        property real _placedTopMargin: 0
        onTopMarginChanged: {
            contentY -= topMargin - _placedTopMargin
            _placedTopMargin = topMargin
        }

        // Dragging takes the focus from the search, which hides an on-screen keyboard.
        onMovementStarted: search.focus = false
        onDragEnded: if (screen._pulled > pull.threshold) screen._refresh()

        ColumnLayout {
            id: header
            parent: list.contentItem
            x: 24
            y: list.originY - height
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
                onTextChanged: rows.search = text

                Connections {
                    target: rows
                    function onSearchChanged() { search.text = rows.search }
                }
            }

            Flow {
                objectName: "filters"
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 8

                Repeater {
                    model: LocationsTexts.filterLabels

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
                text: rows.summary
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

            // The gap above the first row.
            Item {
                Layout.preferredHeight: rows.count === 0 ? 0
                                        : screen._loading || screen._failed ? 12 : 14
            }
        }

        delegate: LocationRow {
            id: row
            required property int index
            x: 24
            width: list.width - 48
            enabled: !screen.controller.connection.busy
            onClicked: screen._choose(endpointId)
            ListView.onPooled: row.animated = false
            ListView.onReused: {
                row.animated = true
                row._order()
            }
            Component.onCompleted: _order()
            onIndexChanged: _order()

            // Tab follows the list's children, kept in the rows' order: each row takes its
            // place after the row before it, or after the header.
            function _order() {
                const before = list.itemAtIndex(index - 1)
                TabOrder.placeAfter(row, before ? before : header)
            }
        }

        ColumnLayout {
            id: footer
            parent: list.contentItem
            x: 24
            y: list.originY + list.contentHeight
            width: list.width - 48
            spacing: 0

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

            Item {
                Layout.preferredHeight: 28
            }
        }
    }

    // Shown while the list is pulled down and until the refresh it started has ended.
    ProgressRing {
        id: pull
        objectName: "pull-indicator"
        readonly property real threshold: 64

        anchors.horizontalCenter: parent.horizontalCenter
        y: screen._refreshing ? 16 : Math.min(16, screen._pulled - height)
        size: 28
        visible: screen._refreshing || screen._pulled > 0
        opacity: screen._refreshing ? 1 : Math.min(1, screen._pulled / threshold)
    }
}
