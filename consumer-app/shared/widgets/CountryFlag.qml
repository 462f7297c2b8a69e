import QtQuick
import VellVPN

// A location's flag: the shipped image for the eight countries that have one, else the code's
// two letters or "?". Hidden from assistive technology; the text beside it names the place.
Item {
    id: flag

    property string countryCode

    implicitWidth: 40
    implicitHeight: 30
    Accessible.ignored: true

    CountryFlagBox {
        id: box
        objectName: "flag-box"
        anchors.fill: parent
        countryCode: flag.countryCode
        fill: Theme.colors.primaryContainer
        borderColor: Theme.colors.outlineVariant
    }

    Text {
        objectName: "flag-label"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: box.label !== ""
        text: box.label
        color: Theme.colors.onPrimaryContainer
        font.pixelSize: 13
        font.weight: 600
    }
}
