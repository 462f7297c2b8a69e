import QtQuick
import QtQuick.Layouts
import VellVPN

// Every shared component in its cases, and the font's three weights.
PageBody {
    implicitHeight: column.implicitHeight + 48

    Item {
    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 20

        StyledText {
            text: "Shared components"
            textStyle: Theme.text.headlineLarge
        }

        RowLayout {
            spacing: 32
            Wordmark {
                size: 30
            }
            Wordmark {
                size: 24
            }
            Wordmark {
                size: 25
            }
            Shield {}
        }

        RowLayout {
            spacing: 16
            StyledText {
                text: "Narrow:"
            }
            Wordmark {
                Layout.preferredWidth: 90
                size: 24
            }
        }

        NoticeCard {
            StyledText {
                text: "Shield applies to traffic carried by VellVPN while connected. A server that cannot verify its required protection blocks forwarded traffic."
            }
        }

        NoticeCard {
            tone: NoticeTone.Error
            StyledText {
                text: "The location list could not be loaded. Pull down to try again."
            }
        }

        SurfaceCard {
            ColumnLayout {
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 64
                    // A pressed row reaching into the rounded corners, which clip it.
                    color: Theme.colors.surfaceContainerHigh

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 18
                        anchors.rightMargin: 18
                        spacing: 16
                        VectorIcon {
                            name: "outlined/verified_user"
                            color: Theme.colors.primary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            StyledText {
                                Layout.fillWidth: true
                                text: "VellVPN Shield"
                                textStyle: Theme.text.titleMedium
                            }
                            StyledText {
                                Layout.fillWidth: true
                                text: "Required for every connection"
                                textStyle: Theme.text.bodySmall
                            }
                        }
                        VectorIcon {
                            name: "outlined/chevron_right"
                            color: Theme.listRow.iconColor
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Theme.divider.thickness
                    color: Theme.divider.color
                }

                RowLayout {
                    Layout.margins: 18
                    spacing: 12
                    Repeater {
                        model: ["IN", "sg", "De", "GB", "us", "AU", "NL", "CA", "fr", "", "F1"]
                        CountryFlag {
                            required property string modelData
                            countryCode: modelData
                        }
                    }
                }
            }
        }

        ColumnLayout {
            spacing: 4
            StyledText {
                text: "Weight 400 — body medium, the quick brown fox"
                font.weight: 400
            }
            StyledText {
                text: "Weight 500 — label medium, the quick brown fox"
                font.weight: 500
            }
            StyledText {
                text: "Weight 600 — title medium, the quick brown fox"
                font.weight: 600
            }
            StyledText {
                text: "Body small: captions, hints and summary lines."
                textStyle: Theme.text.bodySmall
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: ["outlined/home", "filled/home", "outlined/language",
                    "outlined/settings", "filled/settings", "round/shield", "outlined/shield",
                    "outlined/verified_user", "outlined/location_on", "outlined/lock",
                    "outlined/chevron_right", "outlined/contrast", "outlined/power_settings_new",
                    "outlined/close", "outlined/search", "outlined/search_off",
                    "filled/check_circle", "outlined/check", "outlined/sports_esports",
                    "outlined/chat_bubble_outline", "outlined/explore", "outlined/devices",
                    "outlined/light_mode", "outlined/dark_mode", "outlined/radio_button_checked",
                    "outlined/radio_button_unchecked", "outlined/open_in_new", "outlined/info",
                    "outlined/refresh", "outlined/delete", "outlined/help_outline",
                    "outlined/description", "outlined/visibility_off", "outlined/block",
                    "outlined/gpp_good", "outlined/route"]
                VectorIcon {
                    required property string modelData
                    name: modelData
                    color: Theme.icon.color
                }
            }
        }

        // A tooltip as an icon button shows it, with room below for it.
        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 88

            VectorIcon {
                width: 48
                height: 48
                name: "outlined/contrast"
                color: Theme.icon.color

                PlainToolTip {
                    visible: true
                    delay: 0
                    text: "Appearance"
                }
            }
        }
    }
}
}
