import QtQuick
import QtQuick.Controls
import VellVPN

// The privacy policy or the terms of use, loaded from the app's assets. Headings are marked for
// assistive technology; every block can be selected and copied.
StackPage {
    id: page

    property int document: LegalDocument.Privacy
    // The document's text, loaded anew for each document and on "Try again".
    readonly property alias content: content

    objectName: "legal-screen"
    title: SettingsTexts.legalTitle(document)

    LegalText {
        id: content
        assetPath: SettingsTexts.legalAssetPath(page.document)
    }

    ProgressRing {
        objectName: "legal-progress"
        anchors.centerIn: parent
        visible: content.status === LegalText.Loading
        size: 36
        strokeWidth: 4
    }

    TextButton {
        objectName: "legal-retry"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        visible: content.status === LegalText.Failed
        text: SettingsTexts.legalLoadFailed
        onClicked: content.reload()
    }

    Flickable {
        id: flick
        objectName: "legal-body"
        anchors.fill: parent
        visible: content.status === LegalText.Ready
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 16

            Repeater {
                model: content.blocks

                delegate: TextEdit {
                    required property var modelData
                    readonly property bool heading: modelData.kind !== "paragraph"
                    readonly property var style: modelData.kind === "largeHeading"
                                                 ? Theme.text.headlineSmall
                                                 : heading ? Theme.text.titleMedium
                                                           : Theme.text.bodyLarge

                    objectName: "legal-block"
                    width: parent ? parent.width : 0
                    // Rich text only for the line height, which a TextEdit lacks otherwise: a
                    // fixed pitch of the style's size times its line height (a percentage would
                    // scale the font's own line spacing instead). The block's own text is escaped
                    // and its line breaks kept.
                    text: "<div style=\"white-space: pre-wrap; line-height: "
                          + Math.round(style.size * style.lineHeight)
                          + "px; -qt-line-height-type: fixed\">"
                          + modelData.text.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                                          .replace(/>/g, "&gt;") + "</div>"
                    textFormat: TextEdit.RichText
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    wrapMode: TextEdit.Wrap
                    color: style.color
                    selectionColor: Theme.selection.selection
                    selectedTextColor: Theme.colors.onSurface
                    font.pixelSize: style.size
                    font.weight: style.weight
                    font.letterSpacing: style.letterSpacing
                    Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
                    Accessible.name: modelData.text
                }
            }
        }
    }

    ScrollKeys {
        objectName: "legal-keys"
        view: flick
        name: page.title
    }
}
