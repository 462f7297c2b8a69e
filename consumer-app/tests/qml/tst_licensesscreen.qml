import QtQuick
import QtTest
import VellVPN

Item {
    id: root
    width: 900
    height: 800

    LicensesModel {
        id: unopened
    }

    Component {
        id: pageComponent
        LicensesScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "LicensesScreen"
        when: windowShown

        function test_aModelReadsNothingUntilThePageAsks() {
            verify(!unopened.loaded)
            compare(unopened.entries.length, 0)
        }

        function test_openingThePageListsTheShippedLicensesInOrder() {
            const page = createTemporaryObject(pageComponent, root)
            verify(page.model.loaded)
            compare(page.model.error, "")
            compare(page.model.entries.map(entry => entry.packages), [
                "Flag icons",
                "WireGuard Android tunnel",
                "wireguard-go",
                "WireGuard Windows",
                "WireGuard Apple",
                "GCC runtime libraries, mingw-w64 runtime",
                "libsodium, JSON for Modern C++",
                "Qt",
                "QCoro",
                "QtKeychain",
                "OpenSSL",
                "Inter font",
                "Material icons",
            ])
            for (const entry of page.model.entries)
                verify(entry.paragraphs.length > 1, entry.packages)
            verify(page.model.entries[1].paragraphs.some(p => p.includes("Apache License")))
            verify(!findChild(page, "license-error").visible)
            compare(findChild(page, "page-title").text, "Open-source licenses")
            tryVerify(() => findChild(page, "license-0") !== null)
            compare(findChild(findChild(page, "license-0"), "license-packages").text, "Flag icons")
        }
    }
}
