import QtQuick
import QtQuick.Layouts
import QtTest
import VellVPN

Item {
    id: root
    width: 300
    height: 200

    Component {
        id: inColumn
        ColumnLayout {
            width: 240
            height: 120
            Divider {}
        }
    }
    Component {
        id: inRow
        RowLayout {
            width: 240
            height: 120
            Divider {
                vertical: true
            }
        }
    }

    TestCase {
        name: "Divider"
        when: windowShown

        // A hairline of the theme's thickness along the whole layout, across or down it.
        function test_fillsItsLayoutAlongItsLength_data() {
            return [{ tag: "across a column", layout: inColumn, width: 240, height: 1 },
                    { tag: "down a row", layout: inRow, width: 1, height: 120 }]
        }
        function test_fillsItsLayoutAlongItsLength(data) {
            compare(Theme.divider.thickness, 1)
            const layout = createTemporaryObject(data.layout, root)
            const divider = layout.children[0]
            tryCompare(divider, "width", data.width)
            compare(divider.height, data.height)
            compare(divider.color, Theme.divider.color)
        }
    }
}
