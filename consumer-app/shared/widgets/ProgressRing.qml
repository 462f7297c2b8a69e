import QtQuick
import QtQuick.Shapes
import VellVPN

// A small indeterminate circular progress indicator: a turning arc. Hidden from assistive
// technology; the text beside it says what is happening.
Item {
    id: ring

    property real size: 24
    property real strokeWidth: 2.5
    property color color: Theme.colors.primary

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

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
            running: ring.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
