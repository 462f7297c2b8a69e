import QtQuick
import VellVPN

// The Shield details page, whole.
Item {
    implicitHeight: page.implicitHeight

    ShieldScreen {
        id: page
        anchors.fill: parent
    }
}
