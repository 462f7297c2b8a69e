import QtQuick
import QtTest
import VellVPN

// The shell's page slot: builds its page with the initial properties at the slot's size while
// active, and takes it out of the window at once when it stops being active or gets another page.
Item {
    id: top
    width: 300
    height: 200

    Component {
        id: pageComponent
        Item {
            property string given: ""
        }
    }
    Component {
        id: otherComponent
        Item {}
    }
    Component {
        id: slotComponent
        PageSlot {
            anchors.fill: parent
            page: pageComponent
            properties: ({ given: "controller" })
        }
    }

    TestCase {
        name: "PageSlot"
        when: windowShown

        function test_buildsWhileActiveAndDropsAtOnce() {
            const slot = createTemporaryObject(slotComponent, top);
            const first = slot.item;
            verify(first !== null);
            compare(first.given, "controller");
            compare(first.width, 300);
            top.width = 320;
            compare(first.width, 320);

            // No event loop turn in between: the page is already out of the window.
            slot.active = false;
            compare(slot.item, null);
            compare(slot.children.length, 0);

            slot.active = true;
            verify(slot.item !== null);
            slot.page = otherComponent;
            compare(slot.children.length, 1);
            verify(slot.item.given === undefined);
        }
    }
}
