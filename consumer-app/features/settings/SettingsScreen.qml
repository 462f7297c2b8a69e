import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN
import "pages.js" as Pages

// The settings page: the current choices and the way to every secondary page and dialog. It
// keeps no state of its own; what it shows follows the controller.
Item {
    id: screen

    required property var controller

    implicitHeight: column.implicitHeight + 48

    readonly property string _appearanceIcon: ({
            dark: "outlined/dark_mode",
            light: "outlined/light_mode"
        })[controller.appearanceName] || "outlined/devices"

    function _openVpnSettings() {
        const host = Pages.snackBarHostOf(screen)
        controller.openVpnSettings(function (result) {
            if (!result.ok && host)
                host.showSnackBar(SettingsScreenTexts.vpnSettingsFailed,
                                  SettingsScreenTexts.vpnSettingsFailedMs)
        })
    }

    function _repairAccess() {
        repairDialog.ask(function (agreed) {
            if (agreed === true)
                screen.controller.resetConnectionAccess(null)
        })
    }

    // The message area is looked up now: the screen may be gone by the time the text arrives,
    // the window's message area is not.
    function _deleteData() {
        const host = Pages.snackBarHostOf(screen)
        deleteDialog.ask(function (agreed) {
            if (agreed !== true)
                return
            screen.controller.deleteInstallationData(function (result) {
                if (result.ok && result.value && host)
                    host.showSnackBar(result.value, SettingsScreenTexts.deletedMs)
            })
        })
    }

    component Heading: StyledText {
        Layout.fillWidth: true
        Layout.topMargin: 16
        textStyle: Theme.text.titleMedium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Flickable {
        id: flick
        objectName: "settings-scroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 12

            StyledText {
                objectName: "settings-title"
                Layout.fillWidth: true
                text: SettingsScreenTexts.title
                textStyle: Theme.text.headlineSmall
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Heading {
                text: SettingsScreenTexts.display
            }
            SurfaceCard {
                SettingsTile {
                    objectName: "appearance"
                    iconName: screen._appearanceIcon
                    title: SettingsScreenTexts.appearance
                    subtitle: screen.controller.appearanceTitle
                    onClicked: SettingsPages.showAppearanceChooser(screen, screen.controller)
                }
            }

            Heading {
                text: SettingsScreenTexts.connection
            }
            SurfaceCard {
                ColumnLayout {
                    spacing: 0

                    SettingsTile {
                        objectName: "persona"
                        iconName: "outlined/route"
                        title: SettingsScreenTexts.persona
                        subtitle: screen.controller.personaTitle !== ""
                                  ? screen.controller.personaTitle : SettingsScreenTexts.noPersona
                        onClicked: SettingsPages.editPersona(screen, screen.controller)
                    }
                    Divider {}
                    SettingsTile {
                        objectName: "vpn-settings"
                        iconName: "outlined/settings"
                        title: SettingsScreenTexts.vpnSettings
                        subtitle: SettingsScreenTexts.vpnSettingsSubtitle
                        trailingIcon: "outlined/open_in_new"
                        onClicked: screen._openVpnSettings()
                    }
                    Divider {}
                    SettingsTile {
                        objectName: "connection-help"
                        iconName: "outlined/help_outline"
                        title: SettingsScreenTexts.connectionHelp
                        onClicked: helpDialog.ask(null)
                    }
                }
            }

            SurfaceCard {
                objectName: "repair-card"
                visible: screen.controller.disclosureAccepted
                Layout.topMargin: 4

                SettingsTile {
                    objectName: "repair-access"
                    enabled: !screen.controller.busy
                    iconName: "outlined/refresh"
                    title: SettingsScreenTexts.repair
                    subtitle: SettingsScreenTexts.repairSubtitle
                    onClicked: screen._repairAccess()
                }
            }

            Heading {
                text: SettingsScreenTexts.security
            }
            SurfaceCard {
                SettingsTile {
                    objectName: "shield-details"
                    iconName: "outlined/verified_user"
                    title: SettingsScreenTexts.shield
                    subtitle: SettingsScreenTexts.shieldSubtitle
                    onClicked: SettingsPages.openShieldDetails(screen)
                }
            }

            Heading {
                text: SettingsScreenTexts.privacy
            }
            SurfaceCard {
                ColumnLayout {
                    spacing: 0

                    SettingsTile {
                        objectName: "data-use"
                        iconName: "outlined/visibility_off"
                        title: SettingsScreenTexts.dataUse
                        onClicked: SettingsPages.openPrivacy(screen)
                    }
                    Divider {}
                    SettingsTile {
                        objectName: "privacy-policy"
                        iconName: "outlined/description"
                        title: SettingsScreenTexts.privacyPolicy
                        onClicked: SettingsPages.openLegalDocument(screen, LegalDocument.Privacy)
                    }
                    Divider {}
                    SettingsTile {
                        objectName: "terms-of-use"
                        iconName: "outlined/description"
                        title: SettingsScreenTexts.termsOfUse
                        onClicked: SettingsPages.openLegalDocument(screen, LegalDocument.Terms)
                    }
                    Divider {}
                    SettingsTile {
                        objectName: "delete-data"
                        enabled: !screen.controller.busy
                        iconName: "outlined/delete"
                        title: SettingsScreenTexts.deleteData
                        subtitle: SettingsScreenTexts.deleteSubtitle
                        onClicked: screen._deleteData()
                    }
                }
            }

            Heading {
                text: SettingsScreenTexts.about
            }
            SurfaceCard {
                ColumnLayout {
                    spacing: 0

                    SupportRow {
                        address: screen.controller.supportEmail
                    }
                    Divider {}
                    SettingsTile {
                        objectName: "licenses"
                        iconName: "outlined/info"
                        title: SettingsScreenTexts.licenses
                        onClicked: SettingsPages.openLicenses(screen)
                    }
                }
            }

            StyledText {
                objectName: "settings-footer"
                Layout.fillWidth: true
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignHCenter
                text: screen.controller.versionLine + "\n" + SettingsScreenTexts.maker
                textStyle: Theme.text.bodySmall
                Accessible.name: text
            }
        }
    }

    SettingsDialog {
        id: helpDialog
        objectName: "help-dialog"
        title: SettingsScreenTexts.helpTitle
        text: screen.controller.usesPrivilegedDesktopHelper ? SettingsScreenTexts.helpDesktop
                                                            : SettingsScreenTexts.helpSystemVpn
        confirmText: SettingsScreenTexts.done
    }

    SettingsDialog {
        id: repairDialog
        objectName: "repair-dialog"
        title: SettingsScreenTexts.repairTitle
        text: SettingsScreenTexts.repairText
        cancelText: SettingsScreenTexts.cancel
        confirmText: SettingsScreenTexts.repairConfirm
    }

    SettingsDialog {
        id: deleteDialog
        objectName: "delete-dialog"
        title: SettingsScreenTexts.deleteTitle
        text: SettingsScreenTexts.deleteText
        cancelText: SettingsScreenTexts.cancel
        confirmText: SettingsScreenTexts.deleteConfirm
    }
}
