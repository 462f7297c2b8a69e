import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// A tinted message box, as wide as a layout allows (elsewhere give it a width). Plain text in its child takes the tone's
// foreground colour without naming it. It adds nothing of its own and takes no input.
Control {
    id: card

    default property alias child: card.contentItem
    property int tone: NoticeTone.Information
    readonly property color foreground: tone === NoticeTone.Error ? Theme.colors.onErrorContainer
                                                                  : Theme.colors.onPrimaryContainer

    Layout.fillWidth: true
    padding: 16
    palette.windowText: foreground

    background: Rectangle {
        objectName: "notice-background"
        radius: 16
        color: card.tone === NoticeTone.Error ? Theme.colors.errorContainer
                                              : Theme.colors.primaryContainer
    }
}
