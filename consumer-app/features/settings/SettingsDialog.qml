import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VellVPN

// A small question or notice over the window: a title, a text and one or two buttons. ask()
// opens it and later calls back once: true for the confirming button, false for Cancel, null
// when the dialog was dismissed some other way.
Dialog {
    id: dialog

    property string text
    property string cancelText
    property string confirmText
    property var _answer: null
    property var _result: null

    function ask(answer) {
        _answer = answer
        _result = null
        open()
    }

    function _finish(result) {
        _result = result
        close()
    }

    // Over the whole window, as every dialog of the app, wherever the page that opens it sits.
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 440)
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    topPadding: 0
    bottomPadding: 16

    onClosed: {
        const answer = _answer
        _answer = null
        if (answer)
            answer(_result)
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.colors.scrim.r, Theme.colors.scrim.g, Theme.colors.scrim.b, 0.32)
    }

    background: Rectangle {
        radius: Theme.dialog.radius
        color: Theme.dialog.background
    }

    // The title wraps at the dialog's width; held in an item with no width of its own, so that
    // the dialog's size does not depend on the title's wrapped width and back.
    header: Item {
        implicitHeight: titleText.implicitHeight

        EnterPressesButton {
            active: dialog.opened
        }

        StyledText {
            id: titleText
            objectName: "dialog-title"
            width: parent.width
            text: dialog.title
            textStyle: Theme.text.headlineSmall
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            bottomPadding: 16
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    contentItem: StyledText {
        objectName: "dialog-text"
        text: dialog.text
        color: Theme.colors.onSurfaceVariant
        Accessible.name: text
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        TextButton {
            objectName: "dialog-cancel"
            Layout.bottomMargin: 16
            visible: dialog.cancelText !== ""
            text: dialog.cancelText
            onClicked: dialog._finish(false)
        }

        TextButton {
            objectName: "dialog-confirm"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: dialog.confirmText
            onClicked: dialog._finish(true)
        }
    }
}
