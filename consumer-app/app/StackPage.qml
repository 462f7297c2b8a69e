import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// A page on top of the shell: a title bar with a back button, and the body below it. close()
// takes the page off the stack and answers whoever opened it (pages.js), once.
FocusScope {
    id: page

    property string title: ""
    default property alias body: body.data
    // Set by pages.js: called with the result once the page closes.
    property var done: null
    property bool _answered: false

    function close(result) {
        if (page._answered)
            return;
        page._answered = true;
        const stack = page.StackView.view;
        if (stack && stack.currentItem === page)
            stack.pop();
        const done = page.done;
        if (done)
            done(result);
    }

    focus: true
    StackView.onActivated: forceActiveFocus()
    StackView.onRemoved: close(undefined)
    Keys.onEscapePressed: close(undefined)
    Keys.onBackPressed: close(undefined)

    PageBody {
        anchors.fill: parent

        ColumnLayout {
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                Layout.leftMargin: 4
                Layout.rightMargin: 16
                spacing: 4

                ToolButton {
                    id: back
                    objectName: "page-back"
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    Accessible.name: ShellTexts.back
                    Accessible.role: Accessible.Button
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: ShellTexts.back
                    onClicked: page.close(undefined)

                    contentItem: VectorIcon {
                        name: "outlined/arrow_back"
                        size: 24
                        color: Theme.titleBar.foreground
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: Theme.titleBar.foreground
                        opacity: back.pressed ? 0.12 : back.hovered || back.visualFocus ? 0.08 : 0
                    }
                }
                StyledText {
                    objectName: "page-title"
                    Layout.fillWidth: true
                    text: page.title
                    textStyle: Theme.text.titleLarge
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    Accessible.role: Accessible.Heading
                }
            }
            Item {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
