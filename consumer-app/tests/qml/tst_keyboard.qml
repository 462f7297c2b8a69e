import QtQuick
import QtTest
import VellVPN
import VellVPN.Testing

// The window used from the keyboard alone, over a real controller with the scripted back end and
// the development service: shorter than its pages, so that focus has to scroll them.
Item {
    id: top
    width: 899
    height: 560

    Component {
        id: fixtureComponent
        ControllerFixture {}
    }
    Component {
        id: frameComponent
        AppFrame {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "Keyboard"
        when: windowShown

        property var fixture
        property var frame

        function init() {
            Theme.appearance = "light";
            fixture = createTemporaryObject(fixtureComponent, test);
        }
        function cleanup() {
            if (fixture) {
                if (fixture.controller.busy)
                    fixture.controller.disconnect(null);
                tryCompare(fixture.controller, "busy", false);
                tryCompare(fixture.controller, "loading", false);
                tryVerify(() => fixture.settled());
            }
            if (frame)
                frame.destroy();
            frame = null;
            wait(0);
        }

        function start() {
            frame = createTemporaryObject(frameComponent, top, { controller: fixture.controller });
            tryCompare(fixture.controller, "initialized", true);
            tryCompare(fixture.controller, "loading", false);
            settle();
        }
        // The page just shown has been drawn, so laid out: keys come from a user who sees it.
        function settle() {
            waitForItemPolished(frame.shell);
            wait(50);
        }
        function focused() {
            return top.Window.activeFocusItem;
        }
        // Presses Tab, or Shift-Tab when `back`, until the control named `name` has the focus,
        // and checks that it is in view with its focus ring showing.
        function tabTo(name, back) {
            for (let i = 0; i < 40; ++i) {
                const item = focused();
                if (item && item.objectName === name) {
                    verifyShown(item);
                    return item;
                }
                if (back)
                    keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
                else
                    keyClick(Qt.Key_Tab);
            }
            fail("the focus never reached " + name);
        }
        function verifyShown(item) {
            const ring = findChild(item, "focus-ring");
            verify(ring !== null && ring.visible, item.objectName + " shows its focus");
            compare(ring.border.color, Theme.colors.primary);
            verify(ring.border.width >= 2);
            for (let view = item.parent; view; view = view.parent) {
                if (view.flickableDirection === undefined)
                    continue;
                const place = item.mapToItem(view, 0, 0, item.width, item.height);
                verify(place.y >= 0 && place.y + place.height <= view.height,
                       item.objectName + " is scrolled into view");
            }
        }
        function currentPage() {
            return findChild(frame, "page-stack").currentItem;
        }

        // From the first screen to connected with Tab, Shift-Tab, Space, Enter and Escape.
        function test_aFirstRunToConnected() {
            start();
            compare(frame.shell.content, "disclosure");
            // A page opened from the keyboard closes with Escape and gives the focus back.
            tabTo("disclosure-shield");
            keyClick(Qt.Key_Return);
            verify(currentPage() !== frame.shell);
            tabTo("page-back");
            keyClick(Qt.Key_Escape);
            compare(currentPage(), frame.shell);
            compare(focused().objectName, "disclosure-shield");
            verifyShown(focused());
            tabTo("disclosure-accept");
            tabTo("disclosure-terms", true);
            tabTo("disclosure-accept");
            keyClick(Qt.Key_Space);
            tryCompare(frame.shell, "content", "onboarding");
            settle();

            tabTo("privacy");
            keyClick(Qt.Key_Space);
            verify(findChild(frame, "privacy").marked);
            tabTo("go");
            keyClick(Qt.Key_Enter);
            tryCompare(frame.shell, "content", "main");
            compare(fixture.controller.persona, "privacy");
            // The catalog that agreeing asked for has arrived with the suggested location.
            tryVerify(() => fixture.controller.selectedEndpoint !== null);
            tryCompare(fixture.controller, "loading", false);
            settle();

            tabTo("appearance-button");
            tabTo("bar-locations");
            tabTo("connect-button", true);
            keyClick(Qt.Key_Space);
            tryVerify(() => fixture.adapterCalls().some(c => c.startsWith("connect ")));
            fixture.report("connected");
            tryCompare(fixture.controller, "statusEstablished", true);
            compare(findChild(frame, "connect-button").text, "Disconnect");
            // And back, so that the connection ends with the test.
            compare(focused().objectName, "connect-button");
            keyClick(Qt.Key_Space);
            tryCompare(fixture.controller, "statusPhase", "disconnected");
        }

        // Settings is taller than the window: its last rows scroll into view as they get the
        // focus, and the first ones again on the way back.
        function test_settingsFollowTheFocus() {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            start();
            tabTo("bar-settings");
            keyClick(Qt.Key_Space);
            compare(frame.shell._pageIndex, 2);
            settle();
            const scroll = findChild(frame, "settings-scroll");
            tabTo("licenses");
            verify(scroll.contentY > 0);
            tabTo("appearance", true);
        }

        // A dialog opened from the keyboard is used from the keyboard: Enter presses its
        // focused button, Escape closes it.
        function test_aDialogFromTheKeyboard() {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            start();
            tabTo("bar-settings");
            keyClick(Qt.Key_Space);
            settle();
            tabTo("connection-help");
            keyClick(Qt.Key_Return);
            const dialog = findChild(frame, "help-dialog");
            tryCompare(dialog, "opened", true);
            tabTo("dialog-confirm");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false);
            tabTo("connection-help", true);
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            // Enter still presses buttons of the window once the dialog has gone.
            tabTo("persona");
            keyClick(Qt.Key_Return);
            verify(currentPage() !== frame.shell);
        }

        // A page with nothing to press is read from the keyboard too: Tab gives the text the
        // focus, the arrows and Page Down scroll it, End and Home go to either end, and Escape
        // goes back.
        function test_readingPagesScrollFromTheKeyboard_data() {
            return [
                { tag: "licenses", tile: "licenses", keys: "license-keys", view: "license-list" },
                { tag: "terms", tile: "terms-of-use", keys: "legal-keys", view: "legal-body" },
                { tag: "shield", tile: "shield-details", keys: "shield-keys", view: "" },
            ];
        }
        function test_readingPagesScrollFromTheKeyboard(data) {
            fixture.storeConsent();
            fixture.storePersona("gaming");
            start();
            tabTo("bar-settings");
            keyClick(Qt.Key_Space);
            settle();
            tabTo(data.tile);
            keyClick(Qt.Key_Return);
            const page = currentPage();
            verify(page !== frame.shell);
            tryCompare(findChild(frame, "page-stack"), "busy", false);
            const keys = findChild(page, data.keys);
            tryVerify(() => keys.visible);
            const view = keys.view;
            if (data.view !== "")
                compare(view.objectName, data.view);
            tryVerify(() => view.contentHeight > view.height * 2);
            tabTo(data.keys);
            compare(keys.Accessible.name, page.title);
            // The ring goes round the whole view.
            compare(Qt.size(keys.width, keys.height), Qt.size(view.width, view.height));
            const top = view.contentY;
            keyClick(Qt.Key_Down);
            compare(view.contentY, top + keys.step);
            keyClick(Qt.Key_PageDown);
            compare(view.contentY, top + view.height);
            keyClick(Qt.Key_End);
            verify(view.atYEnd);
            keyClick(Qt.Key_Up);
            verify(!view.atYEnd);
            keyClick(Qt.Key_Home);
            verify(view.atYBeginning);
            keyClick(Qt.Key_Escape);
            tryCompare(frame.shell, "visible", true);
            compare(currentPage(), frame.shell);
        }

        // A click focuses a control without the keyboard's ring; the next Tab shows it.
        function test_aClickShowsNoRing() {
            fixture.storeConsent();
            start();
            const tile = findChild(frame, "gaming");
            mouseClick(tile);
            verify(tile.marked);
            compare(focused(), tile);
            verify(!findChild(tile, "focus-ring").visible);
            tabTo("calls");
        }
    }
}
