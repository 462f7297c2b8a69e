import QtQuick
import QtQuick.Shapes
import VellVPN

// A small indeterminate circular progress indicator in the primary colour.
Item {
    id: ring

    property real strokeWidth: 2
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: Theme.colors.primary
            strokeWidth: ring.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.strokeWidth) / 2
                radiusY: (ring.height - ring.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: ring.visible
        }
    }
}
