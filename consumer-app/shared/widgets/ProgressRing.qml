import QtQuick
import QtQuick.Shapes
import VellVPN

// A small indeterminate circular progress indicator: a turning arc in the primary colour.
Item {
    id: ring

    property real strokeWidth: 4
    property color color: Theme.colors.primary
    property bool running: visible

    implicitWidth: 36
    implicitHeight: 36
    Accessible.role: Accessible.ProgressBar

    Shape {
        id: shape
        anchors.fill: parent

        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.strokeWidth) / 2
                radiusY: (ring.height - ring.strokeWidth) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: ring.running
        }
    }
}
