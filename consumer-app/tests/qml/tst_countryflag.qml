import QtQuick
import QtTest
import VellVPN

Item {
    width: 200
    height: 100

    CountryFlag {
        id: flag
    }

    TestCase {
        name: "CountryFlag"
        when: windowShown

        function init() {
            Theme.appearance = "light"
        }

        function test_imageForAnyCase() {
            const box = findChild(flag, "flag-box")
            const label = findChild(flag, "flag-label")
            for (const code of ["gb", "Gb", "GB"]) {
                flag.countryCode = code
                compare(box.asset, "assets/flags/gb.png", code)
                verify(!label.visible, code)
            }
            // The asset path is also valid relative to the module's QML files.
            const image = Qt.createQmlObject('import QtQuick; Image { source: "qrc:/VellVPN/assets/flags/gb.png" }', flag)
            compare(image.status, Image.Ready)
            compare(image.sourceSize, Qt.size(160, 120))
            image.destroy()
        }

        function test_lettersOrQuestionMark_data() {
            return [
                {tag: "fr", code: "fr", shown: "FR"},
                {tag: "empty", code: "", shown: "?"},
                {tag: "three letters", code: "fra", shown: "?"},
                {tag: "digit", code: "f1", shown: "?"},
                {tag: "trailing newline", code: "FR\n", shown: "?"},
            ]
        }

        function test_lettersOrQuestionMark(data) {
            flag.countryCode = data.code
            const label = findChild(flag, "flag-label")
            compare(findChild(flag, "flag-box").asset, "")
            verify(label.visible)
            compare(label.text, data.shown)
            compare(label.color, Theme.colors.onPrimaryContainer)
            compare(label.font.pixelSize, 13)
            compare(label.font.weight, 600)
        }

        function test_boxAndAccessibility() {
            const box = findChild(flag, "flag-box")
            compare(flag.width, 40)
            compare(flag.height, 30)
            compare(box.fill, Theme.colors.primaryContainer)
            compare(box.borderColor, Theme.colors.outlineVariant)
            verify(flag.Accessible.ignored)
        }
    }
}
