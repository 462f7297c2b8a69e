import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// How the app handles data, and in consent mode the user's agreement. `accept` runs the main
// button's action: it is called with a callback to call once when the action has ended, however
// it ended; until then both buttons are disabled. `decline` runs "Not now".
Item {
    id: disclosure

    property bool consentMode: false
    property var accept: null
    property var decline: null
    property bool submitting: false

    function _accept() {
        const accept = disclosure.accept;
        if (disclosure.submitting || !accept)
            return;
        disclosure.submitting = true;
        accept(() => disclosure.submitting = false);
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                spacing: 16

                StyledText {
                    objectName: "disclosure-title"
                    Layout.fillWidth: true
                    text: PrivacyTexts.title
                    textStyle: Theme.text.headlineSmall
                    Accessible.role: Accessible.Heading
                }
                StyledText {
                    Layout.fillWidth: true
                    text: PrivacyTexts.intro
                }
                NoticeCard {
                    tone: NoticeTone.Information

                    ColumnLayout {
                        spacing: 6

                        StyledText {
                            Layout.fillWidth: true
                            text: PrivacyTexts.accessHeading
                            font.weight: 600
                            Accessible.role: Accessible.Heading
                        }
                        StyledText {
                            Layout.fillWidth: true
                            text: PrivacyTexts.access
                        }
                    }
                }
                DisclosureSection {
                    heading: PrivacyTexts.protectionHeading
                    paragraphs: [PrivacyTexts.protection, PrivacyTexts.protectionLimits]
                }
                TextButton {
                    objectName: "disclosure-shield"
                    Layout.leftMargin: -12
                    text: PrivacyTexts.shieldLink
                    onClicked: SettingsPages.openShieldDetails(disclosure)
                }
                DisclosureSection {
                    heading: PrivacyTexts.keepHeading
                    paragraphs: [PrivacyTexts.keep]
                }
                DisclosureSection {
                    heading: PrivacyTexts.choicesHeading
                    paragraphs: [PrivacyTexts.choices]
                }
                DisclosureSection {
                    heading: PrivacyTexts.limitsHeading
                    paragraphs: [PrivacyTexts.limits]
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: -12
                    spacing: 4

                    TextButton {
                        objectName: "disclosure-privacy-policy"
                        text: PrivacyTexts.privacyPolicyLink
                        onClicked: SettingsPages.openLegalDocument(disclosure, LegalDocument.Privacy)
                    }
                    TextButton {
                        objectName: "disclosure-terms"
                        text: PrivacyTexts.termsLink
                        onClicked: SettingsPages.openLegalDocument(disclosure, LegalDocument.Terms)
                    }
                }
                FilledButton {
                    objectName: "disclosure-accept"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: disclosure.consentMode ? PrivacyTexts.agree : PrivacyTexts.done
                    enabled: !disclosure.submitting
                    onClicked: disclosure._accept()
                }
                TextButton {
                    objectName: "disclosure-decline"
                    Layout.fillWidth: true
                    visible: disclosure.consentMode
                    text: PrivacyTexts.notNow
                    enabled: !disclosure.submitting
                    onClicked: {
                        const decline = disclosure.decline;
                        if (decline)
                            decline();
                    }
                }
                StyledText {
                    objectName: "disclosure-permission"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: PrivacyTexts.permissionNote
                    textStyle: Theme.text.bodySmall
                }
            }
        }
    }
}
