import QtQuick
import QtQuick.Layouts
import VellVPN

// One titled block of the disclosure: a heading and its paragraphs.
ColumnLayout {
    id: section

    property string heading: ""
    property var paragraphs: []

    Layout.fillWidth: true
    spacing: 8

    StyledText {
        Layout.fillWidth: true
        text: section.heading
        textStyle: Theme.text.titleMedium
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: section.paragraphs

        StyledText {
            required property string modelData
            Layout.fillWidth: true
            text: modelData
        }
    }
}
