import QtQuick
import QtTest
import VellVPN

Item {
    width: 300
    height: 300

    Column {
        width: 300

        NoticeCard {
            id: info
            width: parent.width
            StyledText {
                objectName: "info-text"
                text: "Choose a location below, then tap Connect."
            }
        }

        NoticeCard {
            id: failure
            width: parent.width
            tone: NoticeTone.Error
            StyledText {
                objectName: "error-text"
                text: "The location list could not be loaded. Pull down to try again."
            }
        }
    }

    TestCase {
        name: "NoticeCard"
        when: windowShown

        function init() {
            Theme.appearance = "light"
        }

        function test_information() {
            compare(info.width, 300)
            compare(info.padding, 16)
            const background = findChild(info, "notice-background")
            compare(background.radius, 16)
            compare(background.color, Theme.colors.primaryContainer)
            compare(findChild(info, "info-text").color, Theme.colors.onPrimaryContainer)
        }

        function test_errorToneColoursPlainTextInLightAndDark() {
            for (const appearance of ["light", "dark"]) {
                Theme.appearance = appearance
                compare(findChild(failure, "notice-background").color,
                        Theme.colors.errorContainer, appearance)
                compare(findChild(failure, "error-text").color, Theme.colors.onErrorContainer,
                        appearance)
            }
            compare(findChild(failure, "error-text").color, Qt.color("#ffd9df"))
        }

        function test_textWrapsInsideThePadding() {
            const text = findChild(failure, "error-text")
            compare(text.width, 300 - 32)
            verify(text.lineCount > 1)
            compare(failure.height, text.height + 32)
        }
    }
}
