import QtQuick
import VellVPN

// Text that assistive technology announces when it changes (Qt has no live region): the item
// carries an announcing role with the text as its name. Urgent texts (failures) are alerts,
// the rest notifications.
Item {
    id: announcement

    property alias text: label.text
    property alias textStyle: label.textStyle
    property alias horizontalAlignment: label.horizontalAlignment
    property bool urgent: false

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: urgent ? Accessible.AlertMessage : Accessible.Notification
    Accessible.name: text

    StyledText {
        id: label
        width: announcement.width
        Accessible.ignored: true
    }
}
