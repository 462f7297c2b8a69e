import QtQuick
import QtTest
import VellVPN

Item {
    width: 320
    height: 240

    PageBody {
        id: page
        anchors.fill: parent
        Item {
            objectName: "content"
        }
    }

    TestCase {
        name: "PageBody"
        when: windowShown

        function test_fillsWithThePageBackgroundWithoutPadding() {
            Theme.appearance = "light"
            const content = findChild(page, "content")
            compare(content.x, 0)
            compare(content.y, 0)
            compare(content.width, 320)
            compare(content.height, 240)
            compare(findChild(page, "page-background").color, Qt.color("#f2f5fa"))
        }
    }
}
