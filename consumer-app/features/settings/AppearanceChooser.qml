import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import VellVPN

// The appearance dialog (SettingsPages.showAppearanceChooser opens it): one row per appearance,
// the current one marked. Choosing a row closes the dialog and applies that value; closing it
// any other way changes nothing. The dialog removes itself once everything has ended.
Dialog {
    id: chooser

    required property AppController controller
    // Where a failed write is reported; null when the page has none.
    property var snackBarHost: null
    // The appearance when the dialog was built.
    property string current
    property string chosen: ""
    // Waiting for the controller to store the chosen value.
    property bool applying: false

    signal finished(bool ok)

    objectName: "appearance-chooser"
    title: SettingsTexts.appearanceTitle
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 0
    topPadding: 0
    bottomPadding: 8
    Component.onCompleted: {
        current = controller.choices.appearanceName
        open()
    }

    function choose(name) {
        chosen = name
        close()
    }

    function _apply() {
        if (chosen === "") {
            finished(true)
            destroy()
            return
        }
        applying = true
        const host = snackBarHost
        controller.setAppearance(chosen, function (result) {
            chooser.applying = false
            if (!result.ok && host && host.visible)
                host.showSnackBar(SettingsTexts.appearanceSaveFailed,
                                  SettingsTexts.appearanceSaveFailedMs)
            chooser.finished(result.ok)
            chooser.destroy()
        })
    }

    onClosed: _apply()

    Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.colors.scrim.r, Theme.colors.scrim.g, Theme.colors.scrim.b, 0.32)
    }

    background: Rectangle {
        radius: Theme.dialog.radius
        color: Theme.dialog.background
    }

    header: StyledText {
        objectName: "appearance-title"
        text: chooser.title
        textStyle: Theme.text.headlineSmall
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        bottomPadding: 12
        Accessible.role: Accessible.Heading

        EnterPressesButton {
            active: chooser.opened
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: chooser.controller.choices.appearanceOptions

            delegate: T.RadioButton {
                id: option

                required property var modelData
                readonly property bool selected: modelData.name === chooser.current
                readonly property string iconName: ({
                        system: "outlined/devices",
                        light: "outlined/light_mode",
                        dark: "outlined/dark_mode"
                    })[modelData.name]

                objectName: "appearance-" + modelData.name
                Layout.fillWidth: true
                leftPadding: 24
                rightPadding: 24
                topPadding: 12
                bottomPadding: 12
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                hoverEnabled: true
                checkable: false
                autoExclusive: false
                checked: selected
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.name: modelData.title
                Accessible.description: modelData.description
                Accessible.selected: selected
                Accessible.onPressAction: if (option.enabled) option.clicked()
                onClicked: {
                    const dialog = chooser
                    dialog.choose(option.modelData.name)
                }

                contentItem: RowLayout {
                    spacing: 16

                    VectorIcon {
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: 24
                        implicitHeight: 24
                        name: option.iconName
                        size: 24
                        color: Theme.colors.primary
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        StyledText {
                            Layout.fillWidth: true
                            text: option.modelData.title
                            textStyle: Theme.text.titleMedium
                        }

                        StyledText {
                            Layout.fillWidth: true
                            text: option.modelData.description
                            textStyle: Theme.text.bodySmall
                        }
                    }

                    VectorIcon {
                        objectName: "radio-mark"
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: 24
                        implicitHeight: 24
                        name: option.selected ? "outlined/radio_button_checked"
                                              : "outlined/radio_button_unchecked"
                        size: 24
                        color: Theme.colors.primary
                    }
                }

                background: Rectangle {
                    color: Theme.colors.onSurface
                    opacity: option.down ? 0.1 : option.hovered ? 0.05 : 0
                }

                FocusRing {
                    inside: true
                    controlRadius: 8
                }
            }
        }
    }
}
