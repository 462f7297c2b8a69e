import QtQuick
import QtQuick.Controls

// The window's stack of pages: the shell at the bottom, pages opened with pages.js on top.
// Pages change at once, like the theme.
StackView {
    objectName: "page-stack"
    pushEnter: null
    pushExit: null
    popEnter: null
    popExit: null
    replaceEnter: null
    replaceExit: null
}
