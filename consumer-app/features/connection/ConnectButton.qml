import QtQuick
import VellVPN

// The one main button. Never disabled: what a press does in each state is the caller's
// (clicked). A running attempt shows as "Cancel connection", an established connection as
// "Disconnect".
FilledButton {
    property bool connected: false
    property bool inProgress: false

    objectName: "connect-button"
    text: inProgress ? HomeTexts.cancelConnection
                     : connected ? HomeTexts.disconnect : HomeTexts.connect
    iconName: inProgress ? "outlined/close" : "outlined/power_settings_new"
    iconSize: 22
}
