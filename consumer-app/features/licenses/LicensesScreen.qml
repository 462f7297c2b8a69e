pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// The open-source licences the app ships. The texts are read when the page opens, never
// before; a text that cannot be read shows why in place of the list.
StackPage {
    id: page

    objectName: "licenses-screen"
    title: SettingsScreenTexts.licenses

    readonly property LicensesModel model: LicensesModel {}

    Component.onCompleted: model.load()

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        NoticeCard {
            objectName: "license-error"
            Layout.topMargin: 24
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            visible: page.model.error !== ""
            tone: NoticeTone.Error

            Announcement {
                text: page.model.error
                urgent: true
            }
        }

        // The list and the keys that read it from the keyboard, which must be its siblings.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "license-list"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick
                model: page.model.entries
                spacing: 16
                // The page's outer margin, inside the list so that it scrolls away with the cards.
                topMargin: 24
                bottomMargin: 24
                ScrollBar.vertical: ScrollBar {}

                delegate: SurfaceCard {
                    id: entry

                    required property var modelData
                    required property int index

                    objectName: "license-" + index
                    x: 24
                    width: list.width - 48

                    ColumnLayout {
                        spacing: 8

                        StyledText {
                            objectName: "license-packages"
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            Layout.leftMargin: 20
                            Layout.rightMargin: 20
                            text: entry.modelData.packages
                            textStyle: Theme.text.titleMedium
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Repeater {
                            model: entry.modelData.paragraphs

                            StyledText {
                                required property string modelData
                                required property int index

                                Layout.fillWidth: true
                                Layout.leftMargin: 20
                                Layout.rightMargin: 20
                                Layout.bottomMargin: index === entry.modelData.paragraphs.length - 1
                                                     ? 16 : 0
                                text: modelData
                                textStyle: Theme.text.bodySmall
                                Accessible.name: text
                            }
                        }
                    }
                }
            }

            ScrollKeys {
                objectName: "license-keys"
                view: list
                name: page.title
            }
        }
    }
}
