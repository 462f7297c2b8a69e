import QtQuick
import QtTest
import VellVPN

Item {
    id: root
    width: 300
    height: 200

    Component {
        id: buttonComponent
        IconButton {
            x: 100
            y: 50
            text: "Back"
            iconName: "outlined/arrow_back"
        }
    }

    SignalSpy {
        id: clicks
        signalName: "clicked"
    }

    TestCase {
        name: "IconButton"
        when: windowShown

        // Only a button given a tooltip shows one; keyboard focus shows the ring either way.
        function test_focusShowsTheRingAndOnlyAGivenToolTip_data() {
            return [{ tag: "none", toolTip: "", opens: false },
                    { tag: "given", toolTip: "Appearance", opens: true }]
        }
        function test_focusShowsTheRingAndOnlyAGivenToolTip(data) {
            const button = createTemporaryObject(buttonComponent, root, { toolTip: data.toolTip })
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(button, "focus-ring").visible)
            const tip = findChild(button, "tooltip")
            if (data.opens) {
                tryCompare(tip, "opened", true)
                compare(tip.text, data.toolTip)
            } else {
                // Past the tooltip's delay.
                wait(tip.delay + 200)
                verify(!tip.opened)
            }
        }

        function test_assistiveTechnologyNamesItAndPressesItOnlyWhenEnabled() {
            const button = createTemporaryObject(buttonComponent, root)
            compare(button.Accessible.name, "Back")
            clicks.target = button
            clicks.clear()
            button.enabled = false
            button.Accessible.pressAction()
            compare(clicks.count, 0)
            button.enabled = true
            button.Accessible.pressAction()
            compare(clicks.count, 1)
        }
    }
}
