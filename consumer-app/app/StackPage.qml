import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// A page on top of the shell: a title bar with a back button, and the body below it. close()
// takes the page off the stack and answers whoever opened it (pages.js), once.
FocusScope {
    id: page

    property string title: ""
    // A page without a title bar still closes with Escape.
    property bool showsTitleBar: true
    default property alias body: body.data
    // Set by pages.js: called with the result once the page closes.
    property var done: null
    property bool _answered: false
    // The control that had the focus when the page opened, and how it got it: it has the focus
    // again once the page has closed.
    property Item _focusBefore: null
    property int _focusReasonBefore: Qt.OtherFocusReason

    function close(result) {
        if (page._answered)
            return;
        page._answered = true;
        const stack = page.StackView.view;
        if (stack && stack.currentItem === page)
            stack.pop();
        const before = page._focusBefore;
        if (before && before.visible)
            before.forceActiveFocus(page._focusReasonBefore);
        const done = page.done;
        if (done)
            done(result);
    }

    focus: true
    StackView.onActivating: {
        const before = Window.activeFocusItem;
        if (page._focusBefore || !before)
            return;
        page._focusBefore = before;
        if (before.focusReason !== undefined)
            page._focusReasonBefore = before.focusReason;
    }
    StackView.onActivated: forceActiveFocus()
    StackView.onRemoved: close(undefined)
    Keys.onEscapePressed: close(undefined)
    Keys.onBackPressed: close(undefined)

    PageBody {
        anchors.fill: parent

        ColumnLayout {
            spacing: 0

            TitleBar {
                objectName: "title-bar"
                Layout.fillWidth: true
                visible: page.showsTitleBar
                title: page.title
                onBack: page.close(undefined)
            }
            // As wide as the main pages, so long lines stay readable in a wide window.
            Item {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: ShellTexts.widthAfterOnboarding
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }
}
