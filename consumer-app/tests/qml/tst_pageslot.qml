import QtQuick
import QtTest
import VellVPN

// The shell's page slot: builds its page at the slot's size while shown, and takes it out of the
// window at once when it stops being shown.
Item {
    id: top
    width: 300
    height: 200

    Component {
        id: pageComponent
        Item {}
    }
    Component {
        id: slotComponent
        PageSlot {
            anchors.fill: parent
            shown: true
            standIn: pageComponent
        }
    }

    TestCase {
        name: "PageSlot"
        when: windowShown

        function test_buildsWhileShownAndDropsAtOnce() {
            const slot = createTemporaryObject(slotComponent, top);
            verify(slot.item !== null);
            compare(slot.item.width, 300);
            top.width = 320;
            compare(slot.item.width, 320);

            // No event loop turn in between: the page is already out of the window.
            slot.shown = false;
            compare(slot.item, null);
            compare(slot.children.length, 0);

            slot.shown = true;
            verify(slot.item !== null);
            compare(slot.children.length, 1);
        }
    }
}
