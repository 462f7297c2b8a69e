import QtQuick
import QtQuick.Controls
import VellVPN

// A page on the theme's page background. No padding and no width limit; plain text on it is in
// the on-surface colour.
Control {
    id: body

    default property alias child: body.contentItem

    padding: 0
    palette.windowText: Theme.colors.onSurface

    background: Rectangle {
        objectName: "page-background"
        color: Theme.pageBackground
    }
}
