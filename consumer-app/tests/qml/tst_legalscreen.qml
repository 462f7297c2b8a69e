import QtQuick
import QtQuick.Controls
import QtTest
import VellVPN

Item {
    id: root
    width: 600
    height: 900

    PageStack {
        id: stack
        anchors.fill: parent
        initialItem: Item {
            id: start
        }
    }

    TestCase {
        name: "LegalScreen"
        when: windowShown

        function init() {
            Theme.appearance = "light"
            while (stack.depth > 1)
                stack.pop(null)
        }

        function open(document) {
            const page = SettingsPages.openLegalDocument(start, document)
            verify(page)
            compare(stack.depth, 2)
            tryCompare(stack, "busy", false)
            return page
        }

        function test_eachDocumentLoadsItsAsset_data() {
            return [
                { tag: "privacy", document: LegalDocument.Privacy, title: "Privacy Policy" },
                { tag: "terms", document: LegalDocument.Terms, title: "Terms of Use" },
            ]
        }

        function test_eachDocumentLoadsItsAsset(data) {
            const page = open(data.document)
            compare(page.title, data.title)
            compare(findChild(page, "page-title").text, data.title)
            tryCompare(page.content, "status", LegalText.Ready)
            verify(!findChild(page, "legal-progress").visible)
            verify(findChild(page, "legal-body").visible)
            const blocks = page.content.blocks
            verify(blocks.length > 5)
            compare(blocks[0].kind, "largeHeading")
            compare(blocks[0].text, "VellVPN " + data.title)
            verify(blocks.some(block => block.kind === "heading"))
            // Every block can be selected; headings are headings for assistive technology.
            const first = findChild(page, "legal-block")
            verify(first.readOnly && first.selectByMouse)
            compare(first.Accessible.role, Accessible.Heading)
            compare(first.Accessible.name, blocks[0].text)
        }

        // Paragraphs are body large, 16 px on a 24 px line pitch.
        function test_paragraphsHaveTheBodyLargeLinePitch() {
            const page = open(LegalDocument.Privacy)
            tryCompare(page.content, "status", LegalText.Ready)
            const blocks = findChild(page, "legal-body").contentItem.children[0].children
            let paragraph = null
            for (let i = 0; i < blocks.length && !paragraph; ++i) {
                if (blocks[i].objectName === "legal-block" && !blocks[i].heading
                        && blocks[i].lineCount > 1)
                    paragraph = blocks[i]
            }
            verify(paragraph, "a paragraph of more than one line")
            compare(paragraph.font.pixelSize, 16)
            const first = paragraph.positionToRectangle(0).y
            let position = 1
            while (position < paragraph.length
                   && paragraph.positionToRectangle(position).y === first)
                ++position
            fuzzyCompare(paragraph.positionToRectangle(position).y - first, 24, 0.5)
        }

        function test_aMissingAssetOffersToTryAgain() {
            const page = SettingsPages.openLegalDocument(start, LegalDocument.Privacy)
            // The load is pending at first.
            compare(page.content.status, LegalText.Loading)
            verify(findChild(page, "legal-progress").visible)
            tryCompare(stack, "busy", false)
            page.content.assetPath = "assets/legal/missing.md"
            tryCompare(page.content, "status", LegalText.Failed)
            const retry = findChild(page, "legal-retry")
            verify(retry.visible)
            compare(retry.text, "Could not load this document. Try again.")
            verify(!findChild(page, "legal-body").visible)
            mouseClick(retry)
            // The new load shows the progress indicator while it runs.
            compare(page.content.status, LegalText.Loading)
            verify(findChild(page, "legal-progress").visible)
            verify(!retry.visible)
            tryCompare(page.content, "status", LegalText.Failed)
        }

        function test_backClosesThePage() {
            const page = open(LegalDocument.Terms)
            mouseClick(findChild(page, "page-back"))
            tryCompare(stack, "depth", 1)
        }
    }
}
