import QtQuick
import QtTest
import VellVPN

Item {
    id: root
    width: 400
    height: 200

    Wordmark {
        id: wordmark
        size: 24
    }

    TestCase {
        name: "Wordmark"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            wordmark.width = wordmark.implicitWidth
        }

        function test_tileAndName() {
            const tile = findChild(wordmark, "wordmark-tile")
            const name = findChild(wordmark, "wordmark-name")
            compare(tile.width, 39)
            compare(tile.height, 39)
            compare(tile.radius, 12)
            compare(tile.color, Theme.colors.primaryContainer)
            compare(name.text, "VellVPN")
            compare(name.font.pixelSize, 24)
            compare(name.font.weight, 600)
            compare(name.color, Theme.colors.onSurface)
            compare(name.x - tile.width, 10)
            compare(name.lineCount, 1)
        }

        function test_narrowSpaceWrapsTheNameAndKeepsTheTile() {
            const tile = findChild(wordmark, "wordmark-tile")
            const name = findChild(wordmark, "wordmark-name")
            const oneLine = name.height
            wordmark.width = 70
            waitForRendering(wordmark)
            compare(tile.width, 39)
            verify(name.width <= 70 - 39 - 10)
            verify(name.lineCount > 1)
            verify(name.height > oneLine)
        }
    }
}
