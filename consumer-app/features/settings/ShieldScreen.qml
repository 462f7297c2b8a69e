import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// What the mandatory filtering does and does not do. Read-only: only the support address can be
// selected.
StackPage {
    id: page

    component ProtectionItem: RowLayout {
        id: protectionItem

        property string iconName
        property string title
        property string description

        spacing: 16

        VectorIcon {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 24
            implicitHeight: 24
            name: protectionItem.iconName
            size: 24
            color: Theme.colors.primary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            StyledText {
                Layout.fillWidth: true
                text: protectionItem.title
                textStyle: Theme.text.titleMedium
            }

            StyledText {
                Layout.fillWidth: true
                text: protectionItem.description
                textStyle: Theme.text.bodySmall
            }
        }
    }

    component Heading: StyledText {
        Layout.fillWidth: true
        Layout.topMargin: 28
        textStyle: Theme.text.titleMedium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component Paragraph: StyledText {
        Layout.fillWidth: true
        Layout.topMargin: 12
        textStyle: Theme.text.bodyMedium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    objectName: "shield-screen"
    title: SettingsTexts.shieldTitle

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 0

            Rectangle {
                objectName: "shield-badge"
                implicitWidth: 36 + 32
                implicitHeight: 36 + 32
                radius: 18
                color: Theme.colors.primaryContainer
                Accessible.ignored: true

                VectorIcon {
                    anchors.centerIn: parent
                    name: "outlined/verified_user"
                    size: 36
                    color: Theme.colors.onPrimaryContainer
                }
            }

            StyledText {
                objectName: "shield-headline"
                Layout.fillWidth: true
                Layout.topMargin: 20
                text: SettingsTexts.shieldHeadline
                textStyle: Theme.text.headlineSmall
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Paragraph {
                text: SettingsTexts.shieldIntro
            }

            NoticeCard {
                Layout.topMargin: 20

                StyledText {
                    text: SettingsTexts.shieldNotice
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Heading {
                text: SettingsTexts.shieldIncluded
            }

            SurfaceCard {
                objectName: "protection-card"
                Layout.topMargin: 12

                ColumnLayout {
                    spacing: 0

                    Repeater {
                        model: SettingsTexts.shieldProtections

                        delegate: ColumnLayout {
                            id: protection

                            required property var modelData
                            required property int index

                            Layout.fillWidth: true
                            spacing: 0

                            Divider {
                                visible: protection.index > 0
                            }

                            ProtectionItem {
                                objectName: "protection-" + protection.index
                                Layout.fillWidth: true
                                Layout.margins: 18
                                iconName: protection.modelData.icon
                                title: protection.modelData.title
                                description: protection.modelData.description
                            }
                        }
                    }
                }
            }

            Heading {
                text: SettingsTexts.shieldPrivacyHeading
            }
            Paragraph {
                text: SettingsTexts.shieldPrivacyText
            }
            Paragraph {
                text: SettingsTexts.shieldGamesText
            }

            Heading {
                text: SettingsTexts.shieldLimitsHeading
            }
            Paragraph {
                text: SettingsTexts.shieldLimitsText
            }
            Paragraph {
                text: SettingsTexts.shieldResponsibilityText
            }

            Heading {
                text: SettingsTexts.shieldMistakeHeading
            }
            Paragraph {
                text: SettingsTexts.shieldMistakeText
            }

            TextEdit {
                objectName: "support-email"
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: SettingsTexts.supportEmail
                readOnly: true
                selectByMouse: true
                selectByKeyboard: true
                color: Theme.colors.primary
                selectionColor: Theme.selection.selection
                selectedTextColor: Theme.colors.onSurface
                font.pixelSize: Theme.text.bodyLarge.size
                font.weight: 600
                wrapMode: TextEdit.Wrap
                Accessible.role: Accessible.EditableText
                Accessible.name: text
            }
        }
    }

    ScrollKeys {
        objectName: "shield-keys"
        view: flick
        name: page.title
    }
}
